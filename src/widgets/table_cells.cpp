#include "widgets/table_cells.h"

#include "widgets/icons.h"
#include "widgets/page_action.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace selvano {

namespace {

// A cell's row: the content centred (photo) or at the start (pill, actions) of the cell.
QHBoxLayout* cellRow(QWidget* cell, const QString& objectName, Qt::Alignment alignment) {
    cell->setObjectName(objectName);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    row->setAlignment(alignment);
    return row;
}

class PhotoCell : public RecordCell {
public:
    explicit PhotoCell(std::shared_ptr<const PhotoCellDef> def) : m_def(std::move(def)) {
        m_row = cellRow(this, m_def->objectName, Qt::AlignCenter);
    }

protected:
    void display(int record) override {
        const QString source = m_def->source ? m_def->source(record) : QString();
        // The tile reads its file when made: only another source needs another tile.
        if (m_tile && m_tile->source() == source)
            return;
        delete m_tile;
        m_tile = nullptr;
        if (!source.isEmpty()) {
            m_tile = new PhotoThumbnail(source, m_def->size, this);
        } else if (!m_def->emptyIcon.isEmpty()) {
            m_tile = new PhotoThumbnail(QString(), m_def->size, this);
            m_tile->setPlaceholder(m_def->emptyIcon);
            m_tile->setCursor(Qt::ArrowCursor);
        }
        if (m_tile)
            m_row->addWidget(m_tile);
    }

private:
    std::shared_ptr<const PhotoCellDef> m_def;
    QHBoxLayout* m_row;
    PhotoThumbnail* m_tile = nullptr;
};

class PillCell : public RecordCell {
public:
    explicit PillCell(std::shared_ptr<const PillCellDef> def) : m_def(std::move(def)) {
        QHBoxLayout* row = cellRow(this, m_def->objectName, Qt::AlignLeft | Qt::AlignVCenter);
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("pillText"));
        if (m_def->pointSize > 0) {
            QFont font = m_label->font();
            font.setPointSize(m_def->pointSize);
            m_label->setFont(font);
        }
        row->addWidget(m_label);
    }

protected:
    void display(int record) override {
        const Pill pill = m_def->pill ? m_def->pill(record) : Pill{};
        if (m_label->text() != pill.text)
            m_label->setText(pill.text);
        const QColor ground =
            pill.ground.isValid() ? pill.ground : withAlpha(pill.color, m_def->tintPercent / 100.0);
        const QString css = QStringLiteral("QLabel { background: %1; color: %2; font-weight: bold; "
                                           "border-radius: 10px; padding: 2px 10px; }")
                                .arg(cssColor(ground), cssColor(pill.color));
        // A style sheet set again is worked out again, even when it reads the same.
        if (m_label->styleSheet() != css)
            m_label->setStyleSheet(css);
    }

private:
    std::shared_ptr<const PillCellDef> m_def;
    QLabel* m_label;
};

class ActionsCell : public RecordCell {
public:
    explicit ActionsCell(std::shared_ptr<const ActionsCellDef> def) : m_def(std::move(def)) {
        QHBoxLayout* row = cellRow(this, m_def->objectName, Qt::AlignLeft | Qt::AlignVCenter);
        for (const RowAction& action : m_def->actions) {
            QToolButton* button = makeIconButton(this, action.objectName, action.iconName,
                                                 action.color, m_def->iconSize, action.toolTip);
            if (!action.text.isEmpty()) {
                button->setText(action.text);
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; }")
                                          .arg(cssColor(action.color)));
            }
            // The record of the moment: the cell shows another one after a search.
            QObject::connect(button, &QToolButton::clicked, this, [this, run = action.run] {
                if (run && record() >= 0)
                    guardedSilent([&] { run(record()); });
            });
            row->addWidget(button);
        }
    }

protected:
    void display(int) override {}

private:
    std::shared_ptr<const ActionsCellDef> m_def;
};

} // namespace

CellMaker photoCell(PhotoCellDef def) {
    auto shared = std::make_shared<const PhotoCellDef>(std::move(def));
    return [shared]() -> RecordCell* { return new PhotoCell(shared); };
}

CellMaker pillCell(PillCellDef def) {
    auto shared = std::make_shared<const PillCellDef>(std::move(def));
    return [shared]() -> RecordCell* { return new PillCell(shared); };
}

CellMaker actionsCell(ActionsCellDef def) {
    auto shared = std::make_shared<const ActionsCellDef>(std::move(def));
    return [shared]() -> RecordCell* { return new ActionsCell(shared); };
}

} // namespace selvano
