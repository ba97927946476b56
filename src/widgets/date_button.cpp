#include "widgets/date_button.h"

#include "platform/clock.h"
#include "utils/date_text.h"
#include "widgets/icons.h"
#include "widgets/page_action.h"

namespace selvano {

DateButtonConfig DateButtonConfig::inFilterBox(QColor dateColor, QColor placeholderColor) {
    DateButtonConfig c;
    c.flat = true;
    c.dateColor = dateColor;
    c.placeholderColor = placeholderColor;
    return c;
}

QDate pickableFirstDate(const DateButtonConfig& config) {
    if (config.firstDaysFromToday)
        return appClock().now().date().addDays(*config.firstDaysFromToday);
    return config.firstDate;
}

QDate pickableLastDate(const DateButtonConfig& config) {
    if (config.lastDaysFromToday)
        return appClock().now().date().addDays(*config.lastDaysFromToday);
    return config.lastIsToday ? appClock().now().date() : config.lastDate;
}

DateButton::DateButton(DateButtonConfig config, QWidget* parent)
    : QPushButton(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    // Enter in a dialog's text field must never pick a day.
    setAutoDefault(false);
    setDefault(false);
    setFlat(m_config.flat);
    if (m_config.iconAtEnd)
        setLayoutDirection(Qt::RightToLeft);
    setMaterialIcon(this, m_config.iconName, m_config.iconColor, m_config.iconSize);
    connect(this, &QPushButton::clicked, this, [this] { guardedSilent([this] { pick(); }); });
    relabel();
}

void DateButton::setDate(const std::optional<QDate>& date) {
    m_date = date;
    relabel();
}

void DateButton::setFirstDate(const QDate& first) {
    m_config.firstDate = first;
    m_config.firstDaysFromToday.reset();
}

QDate DateButton::firstDate() const {
    return pickableFirstDate(m_config);
}

QDate DateButton::lastDate() const {
    return pickableLastDate(m_config);
}

void DateButton::pick() {
    const QDate first = firstDate();
    const QDate last = lastDate();
    const QDate none =
        m_config.openAtWhenNone ? m_config.openAtWhenNone() : appClock().now().date();
    const QDate initial = clampPickerDate(m_date.value_or(none), first, last);
    const std::optional<QDate> picked = dateTimePicker().pickDate(initial, first, last);
    if (!picked)
        return;
    m_date = *picked;
    relabel();
    emit datePicked(*picked);
}

void DateButton::relabel() {
    setText(!m_date           ? m_config.placeholder
            : m_config.format ? m_config.format(*m_date)
                              : formatDay(*m_date));
    if (!m_config.dateColor.isValid() && !m_config.placeholderColor.isValid())
        return;
    const QColor color = m_date ? m_config.dateColor : m_config.placeholderColor;
    setStyleSheet(
        color.isValid()
            ? QStringLiteral("QPushButton { color: %1; border: none; }").arg(cssColor(color))
            : QStringLiteral("QPushButton { border: none; }"));
}

} // namespace selvano
