#include "widgets/time_button.h"

#include "platform/date_time_picker.h"
#include "utils/date_text.h"
#include "widgets/icons.h"
#include "widgets/page_action.h"

namespace selvano {

TimeButton::TimeButton(TimeButtonConfig config, QWidget* parent)
    : QPushButton(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    // Enter in a dialog's text field must never open the picker.
    setAutoDefault(false);
    setDefault(false);
    if (m_config.iconAtEnd)
        setLayoutDirection(Qt::RightToLeft);
    setMaterialIcon(this, m_config.iconName, m_config.iconColor, m_config.iconSize);
    connect(this, &QPushButton::clicked, this, [this] { guardedSilent([this] { pick(); }); });
}

void TimeButton::setTime(const QString& time) {
    m_time = time;
    setText(time);
}

void TimeButton::pick() {
    const std::optional<QTime> picked = dateTimePicker().pickTime(parseClockTime(m_time));
    if (!picked)
        return;
    setTime(formatClockTime(*picked));
    emit timePicked(m_time);
}

} // namespace selvano
