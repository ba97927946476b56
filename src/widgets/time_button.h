#pragma once

#include "widgets/theme.h"

#include <QColor>
#include <QPushButton>
#include <QString>

namespace selvano {

struct TimeButtonConfig {
    QString objectName = QStringLiteral("timeButton");
    QString iconName = QStringLiteral("access_time");
    QColor iconColor = QColor(material::kPurple);
    int iconSize = 18;
    bool iconAtEnd = true; // form inputs carry their icon after the text
};

// A button that shows a time of day as "HH:mm" and picks one through the time seam: the
// picker opens at the hour and minute the text names (utils/date_text parseClockTime, so any
// stored text opens at a valid time); a pick shows and emits "HH:mm", a cancel changes
// nothing. Never a dialog's default button.
class TimeButton : public QPushButton {
    Q_OBJECT

public:
    explicit TimeButton(TimeButtonConfig config = {}, QWidget* parent = nullptr);

    // The text as stored or picked.
    QString time() const { return m_time; }
    // Shows the text; emits nothing.
    void setTime(const QString& time);
    // Opens the picker, as a click does.
    void pick();

signals:
    void timePicked(const QString& time);

private:
    TimeButtonConfig m_config;
    QString m_time;
};

} // namespace selvano
