#include "widgets/record_detail_dialog.h"

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/chip.h"
#include "widgets/flow_layout.h"
#include "widgets/icons.h"
#include "widgets/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

void DetailRows::set(const QString& label, const QString& value) {
    for (auto& entry : m_entries) {
        if (entry.first == label) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({label, value});
}

QList<QPair<QString, QString>> DetailRows::shown() const {
    QList<QPair<QString, QString>> out;
    for (const auto& entry : m_entries)
        if (!entry.second.isEmpty())
            out.append(entry);
    return out;
}

namespace {

QLabel* boxTitle(const QString& text, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSize(14);
    f.setBold(true);
    label->setFont(f);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
    return label;
}

QFrame* tintedBox(const QString& objectName, const QColor& tint, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    if (tint.isValid())
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 12px; }")
                               .arg(objectName, cssColor(tint)));
    return box;
}

} // namespace

RecordDetailDialog::RecordDetailDialog(RecordDetailConfig config,
                                       std::function<DetailContent()> build, QWidget* parent)
    : QDialog(parent), m_config(std::move(config)), m_build(std::move(build)) {
    setObjectName(QStringLiteral("recordDetailDialog"));
    setWindowTitle(m_config.title);
    setModal(true);
    const QWidget* window = parent ? parent->window() : nullptr;
    const int height = window ? int(window->height() * m_config.heightFraction) : 700;
    resize(m_config.width, std::max(300, height));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_config.headerBar) {
        auto* header = new QFrame(this);
        header->setObjectName(QStringLiteral("detailHeader"));
        header->setStyleSheet(QStringLiteral("QFrame#detailHeader { border-bottom: 1px solid "
                                             "%1; }")
                                  .arg(cssColor(QColor(scheme::kOutlineVariant))));
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(24, 16, 16, 12);
        auto* title = new QLabel(m_config.title, header);
        title->setObjectName(QStringLiteral("detailTitle"));
        QFont f = title->font();
        f.setPointSize(22);
        title->setFont(f);
        if (m_config.titleColor.isValid())
            title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(m_config.titleColor)));
        row->addWidget(title, 1);
        if (m_config.editButton) {
            auto* edit = new QToolButton(header);
            edit->setObjectName(QStringLiteral("detailEditButton"));
            edit->setAutoRaise(true);
            setMaterialIcon(edit, QStringLiteral("edit"), QColor(scheme::kOnSurfaceVariant));
            connect(edit, &QToolButton::clicked, this, [this] { emit editRequested(); });
            row->addWidget(edit);
        }
        auto* close = new QToolButton(header);
        close->setObjectName(QStringLiteral("detailCloseButton"));
        close->setAutoRaise(true);
        setMaterialIcon(close, QStringLiteral("close"), QColor(scheme::kOnSurfaceVariant));
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        row->addWidget(close);
        column->addWidget(header);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_scroll, 1);
}

void RecordDetailDialog::showEvent(QShowEvent* event) {
    if (!m_built)
        rebuild();
    QDialog::showEvent(event);
}

void RecordDetailDialog::scheduleRebuild() {
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuild();
    });
}

void RecordDetailDialog::rebuild() {
    m_built = true;
    DetailContent content;
    try {
        if (m_build)
            content = m_build();
    } catch (...) {
        logLine(QStringLiteral("Error building detail dialog: ") + currentErrorText());
        delete content.footer;
        return; // the dialog keeps what it showed
    }
    QWidget* body = buildBody(content);
    // The old body may be the sender of the signal that led here: delete it later.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(body);
}

QWidget* RecordDetailDialog::buildBody(const DetailContent& content) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    // "Bilgiler"
    QFrame* info = tintedBox(QStringLiteral("detailInfoBox"), m_config.infoTint, body);
    auto* infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(16, 16, 16, 16);
    infoColumn->setSpacing(12);
    infoColumn->addWidget(boxTitle(m_config.infoTitle, m_config.infoTitleColor, info));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->setColumnMinimumWidth(0, m_config.labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& [label, value] : content.rows.shown()) {
        auto* name = new QLabel(m_config.labelColon ? label + QStringLiteral(":") : label, info);
        name->setObjectName(QStringLiteral("detailLabel_%1").arg(row));
        name->setFixedWidth(m_config.labelWidth);
        name->setWordWrap(true);
        QFont f = name->font();
        f.setWeight(QFont::DemiBold);
        name->setFont(f);
        auto* text = new QLabel(value, info);
        text->setObjectName(QStringLiteral("detailValue_%1").arg(row));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(name, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1, Qt::AlignTop);
        ++row;
    }
    infoColumn->addLayout(grid);
    column->addWidget(info);

    // "Durum"
    if (!m_config.statuses.isEmpty()) {
        QFrame* status = tintedBox(QStringLiteral("detailStatusBox"), {}, body);
        auto* statusColumn = new QVBoxLayout(status);
        statusColumn->setContentsMargins(0, 0, 0, 0);
        statusColumn->addWidget(boxTitle(m_config.statusTitle, m_config.statusTitleColor, status));
        auto* chips = new QWidget(status);
        auto* flow = new FlowLayout(chips, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& s : m_config.statuses) {
            auto* chip =
                new Chip(s.label, Chip::Kind::Choice, chips, QStringLiteral("statusChip_") + s.key);
            QColor tint = s.color;
            tint.setAlphaF(m_config.chipOpacity);
            chip->setSelectedColor(tint);
            chip->setChecked(s.key == content.status);
            const QString key = s.key;
            connect(chip, &QPushButton::clicked, this, [this, key] {
                emit statusChosen(key);
                // A chip toggles itself; the next body shows what was stored.
                scheduleRebuild();
            });
            flow->addWidget(chip);
        }
        statusColumn->addWidget(chips);
        column->addWidget(status);
    }

    // Actions
    if (!content.actions.isEmpty()) {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(12);
        for (const auto& a : content.actions) {
            auto* button = new QPushButton(a.text, body);
            button->setObjectName(a.objectName);
            button->setMinimumHeight(m_config.actionMinHeight);
            if (m_config.actionMinWidth > 0)
                button->setMinimumWidth(m_config.actionMinWidth);
            button->setAutoDefault(false);
            const QColor color = a.color.isValid() ? a.color : QColor(scheme::kPrimary);
            if (!a.iconName.isEmpty())
                setMaterialIcon(button, a.iconName, a.outlined ? color : QColor(Qt::white), 22);
            const QString css =
                a.outlined
                    ? QStringLiteral("QPushButton { background: transparent; color: %1; "
                                     "border: 1px solid %1; border-radius: 8px; "
                                     "font-size: %2pt; font-weight: bold; padding: 0 12px; }")
                    : QStringLiteral("QPushButton { background: %1; color: white; border: "
                                     "none; border-radius: 8px; font-size: %2pt; "
                                     "font-weight: bold; padding: 0 12px; }");
            button->setStyleSheet(css.arg(cssColor(color)).arg(m_config.actionPt));
            auto run = a.run;
            connect(button, &QPushButton::clicked, this, [run] {
                try {
                    if (run)
                        run();
                } catch (...) {
                    logLine(QStringLiteral("Error in detail action: ") + currentErrorText());
                }
            });
            actions->addWidget(button, 1);
        }
        column->addLayout(actions);
    }

    if (content.footer) {
        content.footer->setParent(body);
        column->addWidget(content.footer);
    }
    column->addStretch();
    return body;
}

} // namespace selvano
