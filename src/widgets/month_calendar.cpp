#include "widgets/month_calendar.h"

#include "platform/clock.h"
#include "utils/turkish_months.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/page_action.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

int monthGridDay(const QDate& first, int row, int column) {
    const int day = row * 7 + column - first.dayOfWeek() + 2;
    return day >= 1 && day <= first.daysInMonth() ? day : 0;
}

MonthCalendarDialog::MonthCalendarDialog(MonthCalendarConfig config, const QDateTime& start,
                                         QWidget* parent)
    : QDialog(parent), m_config(std::move(config)), m_selected(start) {
    setObjectName(QStringLiteral("monthCalendarDialog"));
    setModal(true);
    setFixedWidth(m_config.width);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(
        makeTextLabel(this, m_config.title, QStringLiteral("calendarTitle"), 16, true));
    titleRow->addStretch(1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("calendarClose"));
    setMaterialIcon(close, QStringLiteral("close"), QColor(material::kGrey), 20);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    auto* monthRow = new QHBoxLayout;
    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("calendarPreviousMonth"));
    setMaterialIcon(previous, QStringLiteral("chevron_left"), m_config.accent, 22);
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("calendarNextMonth"));
    setMaterialIcon(next, QStringLiteral("chevron_right"), m_config.accent, 22);
    m_monthTitle = makeTextLabel(this, QString(), QStringLiteral("calendarMonth"), 14, true);
    m_monthTitle->setAlignment(Qt::AlignCenter);
    monthRow->addWidget(previous);
    monthRow->addWidget(m_monthTitle, 1);
    monthRow->addWidget(next);
    column->addLayout(monthRow);
    connect(previous, &QToolButton::clicked, this, [this] {
        const QDate d = m_selected.date();
        choose(QDateTime(QDate(d.year(), d.month(), 1).addMonths(-1), QTime(0, 0)));
    });
    connect(next, &QToolButton::clicked, this, [this] {
        const QDate d = m_selected.date();
        choose(QDateTime(QDate(d.year(), d.month(), 1).addMonths(1), QTime(0, 0)));
    });

    m_grid = new QGridLayout;
    m_grid->setSpacing(2);
    for (int c = 0; c < 7; ++c) {
        QLabel* name = makeTextLabel(this, shortWeekdayName(c + 1), QString(), 0, true);
        name->setAlignment(Qt::AlignCenter);
        name->setStyleSheet(QStringLiteral("color: #757575;"));
        m_grid->addWidget(name, 0, c);
    }
    column->addLayout(m_grid);

    m_info = makeTextLabel(this, QString(), QStringLiteral("calendarInfo"), 0);
    m_info->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(m_config.accent)));
    column->addWidget(m_info);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(m_config.cancelText, this);
    cancel->setObjectName(QStringLiteral("calendarCancel"));
    cancel->setAutoDefault(false);
    auto* choose = new QPushButton(m_config.chooseText, this);
    choose->setObjectName(QStringLiteral("calendarChoose"));
    choose->setDefault(true);
    choose->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; padding: 6px "
                                         "18px; border-radius: 6px; }")
                              .arg(cssColor(m_config.accent)));
    buttons->addWidget(cancel);
    buttons->addWidget(choose);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QDateTime day = m_selected;
        accept();
        emit chosen(day);
    });
    redraw();
}

void MonthCalendarDialog::choose(const QDateTime& day) {
    m_selected = day;
    redraw();
}

void MonthCalendarDialog::redraw() {
    // Rows 1 to 6 hold the days; row 0 the weekday names.
    for (int i = m_grid->count() - 1; i >= 0; --i) {
        int row = 0, col = 0, rs = 0, cs = 0;
        m_grid->getItemPosition(i, &row, &col, &rs, &cs);
        if (row == 0)
            continue;
        QLayoutItem* item = m_grid->takeAt(i);
        delete item->widget();
        delete item;
    }
    const QDate selected = m_selected.date();
    const QDate first(selected.year(), selected.month(), 1);
    const QDate today = appClock().now().date();
    m_monthTitle->setText(monthName(first.month()) + QLatin1Char(' ') +
                          QString::number(first.year()));
    const QString accent = cssColor(m_config.accent);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 7; ++c) {
            const int number = monthGridDay(first, r, c);
            if (number == 0)
                continue;
            const QDate day(first.year(), first.month(), number);
            auto* cell = new QPushButton(this);
            cell->setObjectName(QStringLiteral("calendarDay_") + QString::number(number));
            cell->setAutoDefault(false);
            cell->setFixedHeight(m_config.cellHeight);
            cell->setCheckable(true);
            cell->setChecked(day == selected);
            auto* inner = new QVBoxLayout(cell);
            inner->setContentsMargins(0, 4, 0, 4);
            inner->setSpacing(2);
            QLabel* text = makeTextLabel(cell, QString::number(number), QString(), 0,
                                         day == selected || day == today);
            text->setAlignment(Qt::AlignCenter);
            text->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(text);
            QString style;
            if (day == selected) {
                style = QStringLiteral("QPushButton { background: #6A1B9A; border: none; "
                                       "border-radius: 8px; %1}")
                            .arg(fixedSizeCss(0, m_config.cellHeight));
                text->setStyleSheet(QStringLiteral("color: white;"));
            } else if (day == today) {
                style = QStringLiteral("QPushButton { background: #F3E5F5; border: 2px solid %1; "
                                       "border-radius: 8px; %2}")
                            .arg(accent, fixedSizeCss(0, m_config.cellHeight, 2));
                text->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
            } else {
                style = QStringLiteral("QPushButton { background: transparent; border: none; %1}")
                            .arg(fixedSizeCss(0, m_config.cellHeight));
            }
            cell->setStyleSheet(style);
            const std::optional<QColor> dot =
                m_config.dotColor ? m_config.dotColor(day) : std::nullopt;
            if (dot) {
                auto* mark = new QLabel(cell);
                mark->setObjectName(QStringLiteral("calendarDot"));
                mark->setFixedSize(6, 6);
                const QColor colour = day == selected ? QColor(Qt::white) : *dot;
                mark->setProperty("dotColor", colour);
                mark->setStyleSheet(
                    QStringLiteral("background: %1; border-radius: 3px;").arg(cssColor(colour)));
                mark->setAttribute(Qt::WA_TransparentForMouseEvents);
                inner->addWidget(mark, 0, Qt::AlignHCenter);
            }
            connect(cell, &QPushButton::clicked, this, [this, day] {
                guardedSilent([this, day] { choose(QDateTime(day, QTime(0, 0))); });
            });
            m_grid->addWidget(cell, r + 1, c);
        }
    }
    const QString info = m_config.infoText ? m_config.infoText(selected) : QString();
    m_info->setText(info);
    m_info->setVisible(!info.isEmpty());
}

} // namespace selvano
