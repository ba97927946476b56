#include "widgets/table_cells.h"

#include "widgets/icons.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace selvano {

namespace {

// A cell's frame: the content centred (photo) or at the start (pill, actions) of the cell.
QWidget* cellFrame(const QString& objectName, Qt::Alignment alignment, QHBoxLayout** row) {
    auto* cell = new QWidget;
    cell->setObjectName(objectName);
    *row = new QHBoxLayout(cell);
    (*row)->setContentsMargins(4, 0, 4, 0);
    (*row)->setSpacing(4);
    (*row)->setAlignment(alignment);
    return cell;
}

} // namespace

std::function<QWidget*(int)> photoCell(PhotoCellDef def) {
    return [def = std::move(def)](int record) -> QWidget* {
        QHBoxLayout* row = nullptr;
        QWidget* cell = cellFrame(def.objectName, Qt::AlignCenter, &row);
        const QString source = def.source ? def.source(record) : QString();
        if (!source.isEmpty()) {
            row->addWidget(new PhotoThumbnail(source, def.size, cell));
        } else if (!def.emptyIcon.isEmpty()) {
            auto* tile = new PhotoThumbnail(QString(), def.size, cell);
            tile->setPlaceholder(def.emptyIcon);
            tile->setCursor(Qt::ArrowCursor);
            row->addWidget(tile);
        }
        return cell;
    };
}

std::function<QWidget*(int)> pillCell(PillCellDef def) {
    return [def = std::move(def)](int record) -> QWidget* {
        QHBoxLayout* row = nullptr;
        QWidget* cell = cellFrame(def.objectName, Qt::AlignLeft | Qt::AlignVCenter, &row);
        const Pill pill = def.pill ? def.pill(record) : Pill{};
        auto* label = new QLabel(pill.text, cell);
        label->setObjectName(QStringLiteral("pillText"));
        const QColor ground =
            pill.ground.isValid() ? pill.ground : withAlpha(pill.color, def.tintPercent / 100.0);
        label->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; font-weight: bold; "
                           "border-radius: 10px; padding: 2px 10px; }")
                .arg(cssColor(ground), cssColor(pill.color)));
        if (def.pointSize > 0) {
            QFont font = label->font();
            font.setPointSize(def.pointSize);
            label->setFont(font);
        }
        row->addWidget(label);
        return cell;
    };
}

std::function<QWidget*(int)> actionsCell(ActionsCellDef def) {
    return [def = std::move(def)](int record) -> QWidget* {
        QHBoxLayout* row = nullptr;
        QWidget* cell = cellFrame(def.objectName, Qt::AlignLeft | Qt::AlignVCenter, &row);
        for (const RowAction& action : def.actions) {
            QToolButton* button = makeIconButton(cell, action.objectName, action.iconName,
                                                 action.color, def.iconSize, action.toolTip);
            if (!action.text.isEmpty()) {
                button->setText(action.text);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }")
                                          .arg(cssColor(action.color)));
            }
            QObject::connect(button, &QToolButton::clicked, cell, [run = action.run, record] {
                if (run)
                    guardedSilent([&] { run(record); });
            });
            row->addWidget(button);
        }
        return cell;
    };
}

} // namespace selvano
