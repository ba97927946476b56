#pragma once

#include "platform/date_time_picker.h"
#include "widgets/theme.h"

#include <QColor>
#include <QDate>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

namespace selvano {

struct DateButtonConfig {
    // Borderless inside a filter bar's box, the day and the placeholder in these colours.
    static DateButtonConfig inFilterBox(QColor dateColor = QColor(Qt::black),
                                        QColor placeholderColor = QColor(material::kGrey));

    QString objectName = QStringLiteral("dateButton");
    // The text while no day is chosen.
    QString placeholder;
    QString iconName = QStringLiteral("calendar_today");
    QColor iconColor = QColor(material::kPurple);
    int iconSize = 18;
    // The icon after the text (form inputs); else before it.
    bool iconAtEnd = false;
    // Borderless, as inside a filter box.
    bool flat = false;
    // The text colours of a chosen day and of the placeholder, set with a borderless style;
    // both invalid: the style's colours and frame.
    QColor dateColor;
    QColor placeholderColor;
    // The day's text; empty: "dd.MM.yyyy" (utils/date_text formatDay).
    std::function<QString(const QDate&)> format;
    // The days the picker offers; with lastIsToday the last one is the clock's today.
    QDate firstDate = firstPickableDate();
    QDate lastDate = lastPickableDate();
    bool lastIsToday = false;
    // A range that moves with the clock's today (the appointment form: today to today + 365);
    // each replaces the fixed bound it names.
    std::optional<int> firstDaysFromToday;
    std::optional<int> lastDaysFromToday;
    // The day the picker opens at while none is shown (the quote form's validity date opens
    // at the quote date); empty: the clock's today.
    std::function<QDate()> openAtWhenNone;
};

// The first and the last day a picker of this config offers now.
QDate pickableFirstDate(const DateButtonConfig& config);
QDate pickableLastDate(const DateButtonConfig& config);

// A button that shows an optional day and picks one through the date seam: the picker opens
// at the day shown (openAtWhenNone, or today from the clock, when none is), moved into the
// pickable range (a day shown from before midnight, a stored day outside the range); a pick
// relabels the button and emits datePicked, a cancel changes nothing. It is never a dialog's
// default button, so Enter in a dialog's text field does not open the picker.
class DateButton : public QPushButton {
    Q_OBJECT

public:
    explicit DateButton(DateButtonConfig config = {}, QWidget* parent = nullptr);

    std::optional<QDate> date() const { return m_date; }
    // Shows the day (none: the placeholder); emits nothing.
    void setDate(const std::optional<QDate>& date);
    // The first pickable day from now on (the end of a range starts at its start).
    void setFirstDate(const QDate& first);
    // The pickable range now.
    QDate firstDate() const;
    QDate lastDate() const;
    // Opens the picker, as a click does.
    void pick();

signals:
    void datePicked(const QDate& day);

private:
    void relabel();

    DateButtonConfig m_config;
    std::optional<QDate> m_date;
};

} // namespace selvano
