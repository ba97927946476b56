#pragma once

#include "widgets/date_button.h"
#include "widgets/theme.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace selvano {

// One entry of a bar's choice filter.
struct FilterChoice {
    QString label;
    QString key;
};

// A dropdown that chooses one key (a status, a type, a category) or none.
struct FilterChoiceDef {
    // The names of its parts: name + "Box", name + "Filter" (the dropdown), name +
    // "FilterClear" ("status": "statusBox", "statusFilter", "statusFilterClear").
    QString name = QStringLiteral("choice");
    QString iconName;
    int width = 200;
    QString placeholder; // shown while no key is chosen
    QString allText;     // the first entry, in grey, which chooses none ("Tüm Durumlar")
    QList<FilterChoice> choices;
    // A close icon while a key is chosen.
    bool clearButton = true;
    // While none is chosen the dropdown shows allText instead of the placeholder.
    bool showAllWhenNone = false;
    // A small grey caption over the dropdown inside its box ("Durum"); empty: none.
    QString caption;

    // A category dropdown over names that are their own keys ("category", "categoryFilter"):
    // allText shows while none is chosen, no close icon.
    static FilterChoiceDef categories(const QStringList& names, const QString& allText);
};

// One day ("dayBox", "dayFilterButton", "dayFilterClear"): a record passes on that local
// calendar day.
struct FilterDayDef {
    DateButtonConfig button; // its objectName is the bar's
    bool clearButton = true;
};

// The range picked by one button ("dateRangeButton") in place of the two boxes: the start
// picker opens (at the start set, or today), then the end picker, whose first day is the day
// just picked (at the end set, or that day; an end set before it opens at it). A cancelled
// start changes nothing; a cancelled end leaves a range with a start and no end. The days are
// not shown: while one is set a clear button ("dateRangeClear") stands after the button and
// empties both.
struct FilterRangeButtonDef {
    QString text = QStringLiteral("Tarih");
    QString iconName = QStringLiteral("date_range");
    QColor background = QColor(material::kGrey200);
    QColor textColor = QColor(material::kGrey800);
    QSize minSize = QSize(120, 50);
    int clearSpacing = 8; // between the button and its clear button
};

// A range of whole local days ("startDateBox"/"startDateButton", "endDateBox"/
// "endDateButton", each a caption over a date button): a record passes from the start day's
// midnight up to, not including, the midnight after the end day. The end picker starts at the
// chosen start day.
struct FilterRangeDef {
    QString startCaption = QStringLiteral("Başlangıç Tarihi");
    QString endCaption = QStringLiteral("Bitiş Tarihi");
    // The captions as the buttons' texts while no day is chosen, in place of the labels above.
    bool captionsInButtons = false;
    int width = 180;
    DateButtonConfig button; // both buttons; their objectNames are the bar's
    // The end picker's first day is the chosen start; without it the two days are independent
    // (a start after the end passes nothing).
    bool chained = true;
    QString label;     // before the two boxes ("Tarih Filtresi:"); empty: none
    QString separator; // between them ("-"); empty: none
    // One button for both days (see FilterRangeButtonDef); the pickable days are button's,
    // the captions, width, label and separator are not used, and the days are chained.
    std::optional<FilterRangeButtonDef> oneButton;
};

// A check box that keeps only the records the page's own test passes (the stock page's low
// stocks); its objectName is name.
struct FilterToggleDef {
    QString name = QStringLiteral("filterToggle");
    QString text;
};

// A button that clears several filters at once ("clearFiltersButton"), shown while one of
// them is set.
struct FilterClearAllDef {
    QString text; // beside the icon ("Temizle"); empty: the icon alone
    QString iconName = QStringLiteral("clear");
    QColor color = QColor(material::kRed);
    int iconSize = 22;
    QString toolTip;
    bool search = true; // the search text too
    bool choice = true;
    bool dates = true;
    bool toggle = true;
};

struct FilterBarConfig {
    QString objectName = QStringLiteral("filterBar");
    int spacing = 12;
    // The search box ("searchBox", "searchField", "searchClear"); without it the query is empty.
    bool search = true;
    QString searchPlaceholder;
    QColor searchIconColor = QColor(material::kPurple);
    int searchWidth = 0;                          // 0: the box takes the free width
    bool searchClear = true;                      // a close icon while a query is typed
    bool trimQuery = false;                       // blanks around the query do not count
    QColor iconColor = QColor(material::kPurple); // of the choice box
    std::optional<FilterChoiceDef> choice;
    std::optional<FilterDayDef> day;
    std::optional<FilterRangeDef> range;
    std::optional<FilterToggleDef> toggle; // after the choice and the dates
    std::optional<FilterClearAllDef> clearAll;
};

// A record list's filters in one row: the search box, an optional choice dropdown, an
// optional day or range of days and an optional "clear all" button. Every change, from the
// user or a clear button, emits filtersChanged once; the page then reads the query and the
// filter and hands them to its table.
class FilterBar : public QWidget {
    Q_OBJECT

public:
    explicit FilterBar(FilterBarConfig config, QWidget* parent = nullptr);

    const FilterBarConfig& config() const { return m_config; }

    // The search text as the table compares it: folded with the search page's table
    // (RecordSearch::normalize), trimmed with trimQuery.
    QString query() const;
    std::optional<QString> choiceKey() const { return m_choiceKey; }
    std::optional<QDate> day() const;
    std::optional<QDate> rangeStart() const;
    std::optional<QDate> rangeEnd() const;
    // The toggle is ticked (false without one); the page applies its own test.
    bool toggleOn() const;
    // A choice, a day, a range bound or the toggle is set (the search does not count).
    bool filtersSet() const;
    // Whether a moment passes the day or range set now (true when none is).
    bool datesPass(const QDateTime& at) const;
    // The filter set now as a test of a record, by its key and date; either function may be
    // empty when the bar has no such filter.
    std::function<bool(int record)> recordFilter(std::function<QString(int record)> keyOf,
                                                 std::function<QDateTime(int record)> dateOf) const;

    // Clears what the clear-all button clears (without one in the config: every filter and the
    // search), then tells once.
    void clearAll();
    // Replaces the entries of the choice dropdown (a list that changed while the page is
    // shown); the chosen key stays while it is still offered, else none is chosen. Tells
    // nothing: the page redraws anyway.
    void setChoices(const QList<FilterChoice>& choices);

    QLineEdit* searchField() const { return m_search; } // nullptr without a search box
    QComboBox* choiceBox() const { return m_choice; }
    DateButton* dayButton() const { return m_day; }
    DateButton* startButton() const { return m_start; } // nullptr with oneButton
    DateButton* endButton() const { return m_end; }
    QPushButton* rangeButton() const { return m_rangeButton; } // with oneButton only
    QCheckBox* toggleBox() const { return m_toggle; }

signals:
    void filtersChanged();

private:
    // The day or range set now as moments.
    struct DateWindow {
        std::optional<QDate> day;
        std::optional<QDateTime> from;  // included
        std::optional<QDateTime> until; // excluded
        bool passes(const QDateTime& at) const;
    };
    DateWindow dateWindow() const;
    void buildSearch();
    void buildChoice();
    void buildDay();
    void buildRange();
    void buildRangeButton();
    void pickRange();
    void buildToggle();
    void buildClearAll();
    void setChoice(std::optional<QString> key);
    void changed();
    void updateControls();

    FilterBarConfig m_config;
    QLineEdit* m_search = nullptr;
    QToolButton* m_searchClear = nullptr;
    QComboBox* m_choice = nullptr;
    QToolButton* m_choiceClear = nullptr;
    DateButton* m_day = nullptr;
    QToolButton* m_dayClear = nullptr;
    DateButton* m_start = nullptr;
    DateButton* m_end = nullptr;
    QPushButton* m_rangeButton = nullptr;
    QToolButton* m_rangeClear = nullptr;
    std::optional<QDate> m_pickedStart; // of the one-button range
    std::optional<QDate> m_pickedEnd;
    QCheckBox* m_toggle = nullptr;
    QToolButton* m_clearAll = nullptr;
    std::optional<QString> m_choiceKey;
};

} // namespace selvano
