/*
 * Builds one horizontal row of optional filters, each made only when its part of FilterBarConfig
 * is set: a search field, one dropdown, a single day, a date range (two date buttons, or one
 * button that opens two pickers), a checkbox and a clear-all button. Every user change goes
 * through changed(), which refreshes the controls with updateControls and then emits
 * filtersChanged. The chosen dropdown key is held in m_choiceKey rather than in the combo's index,
 * and the one-button range is held in m_pickedStart and m_pickedEnd. dateWindow and recordFilter
 * turn the dates into a window bounded at local midnights for testing records.
 */
#include "widgets/filter_bar.h"

#include "platform/clock.h"
#include "platform/date_time_picker.h"
#include "services/record_search.h"
#include "widgets/filter_box.h"
#include "widgets/flush_layout.h"
#include "widgets/icons.h"
#include "widgets/page_action.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

// Clear buttons start hidden; updateControls shows each one only while its filter holds a value.
QToolButton* closeButton(QWidget* parent, const QString& objectName) {
    QToolButton* button =
        makeIconButton(parent, objectName, QStringLiteral("close"), QColor(material::kGrey), 16);
    button->hide();
    return button;
}

// Local midnight of the day, used for both bounds of dateWindow.
QDateTime midnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

// The small grey text over a filter's input.
QLabel* captionLabel(const QString& text, const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #757575; border: none;"));
    return label;
}

} // namespace

// Each category name is both label and key. With none chosen the dropdown shows allText at index
// 0. There is no clear button, so picking that first entry is the way back to no category.
FilterChoiceDef FilterChoiceDef::categories(const QStringList& names, const QString& allText) {
    FilterChoiceDef c;
    c.name = QStringLiteral("category");
    c.iconName = QStringLiteral("category");
    c.allText = allText;
    c.showAllWhenNone = true;
    c.clearButton = false;
    for (const QString& name : names)
        c.choices.append({name, name});
    return c;
}

// The build order is the left-to-right order of the filters in the row. updateControls runs last
// so that the clear buttons and the dropdown start out matching the empty state.
FilterBar::FilterBar(FilterBarConfig config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)) {
    setObjectName(m_config.objectName);
    auto* row = flushLayout<QHBoxLayout>(this, m_config.spacing);
    if (m_config.search)
        buildSearch();
    if (m_config.choice)
        buildChoice();
    if (m_config.day)
        buildDay();
    if (m_config.range)
        buildRange();
    if (m_config.toggle)
        buildToggle();
    if (m_config.clearAll)
        buildClearAll();
    if (!m_config.search)
        row->addStretch(1); // the filters stay together at the left
    updateControls();
}

void FilterBar::buildSearch() {
    QFrame* box = filterBox(this, QStringLiteral("searchBox"));
    // A positive searchWidth fixes the box's width. Otherwise the box is added with stretch 1 and
    // takes the row's spare width.
    if (m_config.searchWidth > 0)
        box->setFixedWidth(m_config.searchWidth);
    box->layout()->addWidget(
        makeIconLabel(QStringLiteral("search"), m_config.searchIconColor, 20, box));
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(m_config.searchPlaceholder);
    m_search->setFrame(false);
    box->layout()->addWidget(m_search);
    if (m_config.searchClear) {
        m_searchClear = closeButton(box, QStringLiteral("searchClear"));
        box->layout()->addWidget(m_searchClear);
        // Clearing a non-empty field emits textChanged, so the search field's own connection
        // reports the change.
        connect(m_searchClear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    }
    static_cast<QHBoxLayout*>(layout())->addWidget(box, m_config.searchWidth > 0 ? 0 : 1);
    connect(m_search, &QLineEdit::textChanged, this, [this] { changed(); });
}

void FilterBar::buildChoice() {
    const FilterChoiceDef& def = *m_config.choice;
    QFrame* box = filterBox(this, def.name + QStringLiteral("Box"));
    box->setFixedWidth(def.width);
    box->layout()->addWidget(makeIconLabel(def.iconName, m_config.iconColor, 20, box));
    m_choice = new QComboBox(box);
    m_choice->setObjectName(def.name + QStringLiteral("Filter"));
    m_choice->setPlaceholderText(def.placeholder);
    m_choice->setFrame(false);
    // Index 0 is the greyed "all" entry and carries no data; the choices follow from index 1, with
    // their keys stored as item data.
    m_choice->addItem(def.allText);
    m_choice->setItemData(0, QColor(material::kGrey), Qt::ForegroundRole);
    for (const FilterChoice& c : def.choices)
        m_choice->addItem(c.label, c.key);
    if (def.caption.isEmpty()) {
        box->layout()->addWidget(m_choice);
    } else {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->addWidget(captionLabel(def.caption, def.name + QStringLiteral("Caption"), box));
        column->addWidget(m_choice);
        static_cast<QHBoxLayout*>(box->layout())->addLayout(column, 1);
    }
    if (def.clearButton) {
        m_choiceClear = closeButton(box, def.name + QStringLiteral("FilterClear"));
        box->layout()->addWidget(m_choiceClear);
        // This only resets m_choiceKey; changed() then runs updateControls, which moves the combo
        // to the "all" entry or to no selection.
        connect(m_choiceClear, &QToolButton::clicked, this, [this] {
            setChoice(std::nullopt);
            changed();
        });
    }
    layout()->addWidget(box);
    // activated fires only on a user pick, not on the setCurrentIndex call in updateControls, so
    // updating the combo cannot loop back into this handler.
    connect(m_choice, &QComboBox::activated, this, [this](int index) {
        const QString key = m_choice->itemData(index).toString();
        // The first entry ("Tüm …") and an entry without a key choose none.
        setChoice(index <= 0 || key.isEmpty() ? std::nullopt : std::optional<QString>(key));
        changed();
    });
}

void FilterBar::buildDay() {
    QFrame* box = filterBox(this, QStringLiteral("dayBox"));
    DateButtonConfig button = m_config.day->button;
    button.objectName = QStringLiteral("dayFilterButton");
    m_day = new DateButton(button, box);
    box->layout()->addWidget(m_day);
    if (m_config.day->clearButton) {
        m_dayClear = closeButton(box, QStringLiteral("dayFilterClear"));
        box->layout()->addWidget(m_dayClear);
        connect(m_dayClear, &QToolButton::clicked, this, [this] {
            m_day->setDate(std::nullopt);
            changed();
        });
    }
    layout()->addWidget(box);
    connect(m_day, &DateButton::datePicked, this, [this] { changed(); });
}

void FilterBar::buildRange() {
    const FilterRangeDef& def = *m_config.range;
    // With oneButton set, the range is a single button, and the two date buttons are never built,
    // so m_start and m_end stay null.
    if (def.oneButton) {
        buildRangeButton();
        return;
    }
    // A label is added only for non-empty text, so an unset label or separator adds no widget.
    auto addText = [this](const QString& text, const QString& objectName) {
        if (text.isEmpty())
            return;
        auto* label = new QLabel(text, this);
        label->setObjectName(objectName);
        layout()->addWidget(label);
    };
    // Each end gets a fixed-width box. Its caption sits either above the date button or, with
    // captionsInButtons, inside it as the button's placeholder.
    auto add = [&](const QString& name, const QString& caption) {
        QFrame* box = filterBox(this, name + QStringLiteral("Box"));
        box->setFixedWidth(def.width);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        if (!def.captionsInButtons)
            column->addWidget(captionLabel(caption, name + QStringLiteral("Caption"), box));
        DateButtonConfig config = def.button;
        config.objectName = name + QStringLiteral("Button");
        if (def.captionsInButtons)
            config.placeholder = caption;
        auto* button = new DateButton(config, box);
        column->addWidget(button);
        static_cast<QHBoxLayout*>(box->layout())->addLayout(column);
        layout()->addWidget(box);
        return button;
    };
    addText(def.label, QStringLiteral("rangeLabel"));
    m_start = add(QStringLiteral("startDate"), def.startCaption);
    addText(def.separator, QStringLiteral("rangeSeparator"));
    m_end = add(QStringLiteral("endDate"), def.endCaption);
    // With chained set, the picked start becomes the end button's first date; clearAll restores
    // the configured first date.
    connect(m_start, &DateButton::datePicked, this, [this](const QDate& day) {
        if (m_config.range->chained)
            m_end->setFirstDate(day);
        changed();
    });
    connect(m_end, &DateButton::datePicked, this, [this] { changed(); });
}

void FilterBar::buildRangeButton() {
    const FilterRangeButtonDef& def = *m_config.range->oneButton;
    auto* row = new QHBoxLayout;
    row->setSpacing(def.clearSpacing);
    m_rangeButton = new QPushButton(def.text, this);
    m_rangeButton->setObjectName(QStringLiteral("dateRangeButton"));
    // With auto-default off, the button does not become a dialog's default button when it has
    // focus.
    m_rangeButton->setAutoDefault(false);
    setMaterialIcon(m_rangeButton, def.iconName, def.textColor, 20);
    // The theme's minimum height wins over setMinimumHeight, so the height goes in the sheet.
    m_rangeButton->setStyleSheet(
        QStringLiteral("QPushButton#dateRangeButton { background: %1; color: %2; border: none; "
                       "border-radius: 8px; padding: 0 16px; min-height: %4px; }"
                       "QPushButton#dateRangeButton:focus { border: 2px solid %3; }")
            .arg(cssColor(def.background), cssColor(def.textColor),
                 cssColor(QColor(material::kPurple)))
            .arg(def.minSize.height()));
    m_rangeButton->setMinimumWidth(def.minSize.width());
    row->addWidget(m_rangeButton);
    m_rangeClear = makeIconButton(this, QStringLiteral("dateRangeClear"), QStringLiteral("close"),
                                  QColor(material::kGrey), 20, QStringLiteral("Tarihi temizle"));
    m_rangeClear->hide();
    row->addWidget(m_rangeClear);
    static_cast<QHBoxLayout*>(layout())->addLayout(row);
    connect(m_rangeButton, &QPushButton::clicked, this,
            [this] { guardedSilent([this] { pickRange(); }); });
    // Clearing drops both picked ends at once and reports a single change.
    connect(m_rangeClear, &QToolButton::clicked, this, [this] {
        m_pickedStart.reset();
        m_pickedEnd.reset();
        changed();
    });
}

// The start picker opens on the last picked start, or on today, clamped into the configured
// pickable span. Cancelling the start leaves the range as it was.
void FilterBar::pickRange() {
    const DateButtonConfig& days = m_config.range->button;
    const QDate first = pickableFirstDate(days);
    const QDate last = pickableLastDate(days);
    const std::optional<QDate> start = dateTimePicker().pickDate(
        clampPickerDate(m_pickedStart.value_or(appClock().now().date()), first, last), first, last);
    if (!start)
        return;
    // The end never starts before the day just picked; an end set earlier than it opens there.
    const std::optional<QDate> end = dateTimePicker().pickDate(
        clampPickerDate(m_pickedEnd.value_or(*start), *start, last), *start, last);
    // A cancelled end picker still stores the new start with no end, so the range becomes
    // open-ended after that start.
    m_pickedStart = start;
    m_pickedEnd = end;
    changed();
}

void FilterBar::buildToggle() {
    m_toggle = new QCheckBox(m_config.toggle->text, this);
    m_toggle->setObjectName(m_config.toggle->name);
    layout()->addWidget(m_toggle);
    connect(m_toggle, &QCheckBox::toggled, this, [this] { changed(); });
}

void FilterBar::buildClearAll() {
    const FilterClearAllDef& def = *m_config.clearAll;
    m_clearAll = makeIconButton(this, QStringLiteral("clearFiltersButton"), def.iconName, def.color,
                                def.iconSize, def.toolTip);
    if (!def.text.isEmpty()) {
        m_clearAll->setText(def.text);
        m_clearAll->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_clearAll->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; }").arg(cssColor(def.color)));
    }
    layout()->addWidget(m_clearAll);
    connect(m_clearAll, &QToolButton::clicked, this, [this] { clearAll(); });
}

void FilterBar::clearAll() {
    // Without a clearAll config, the defaults of FilterClearAllDef decide which filters are reset.
    const FilterClearAllDef def = m_config.clearAll.value_or(FilterClearAllDef{});
    if (def.search && m_search) {
        // Signals are blocked so clearing the search and the toggle does not emit filtersChanged
        // once per control; the single changed() at the end reports everything together.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
    if (def.choice && m_choice)
        setChoice(std::nullopt);
    if (def.dates) {
        if (m_day)
            m_day->setDate(std::nullopt);
        if (m_start) {
            m_start->setDate(std::nullopt);
            m_end->setDate(std::nullopt);
            // The end button's first date goes back to the configured one, undoing what a chained
            // start pick set.
            m_end->setFirstDate(m_config.range->button.firstDate);
        }
        m_pickedStart.reset();
        m_pickedEnd.reset();
    }
    if (def.toggle && m_toggle) {
        const QSignalBlocker block(m_toggle);
        m_toggle->setChecked(false);
    }
    changed();
}

// Replaces every item after the "all" entry while the combo's signals are blocked. A chosen key
// that is no longer offered is dropped, and filtersChanged is not emitted, even in that case.
void FilterBar::setChoices(const QList<FilterChoice>& choices) {
    if (!m_choice)
        return;
    // m_config.choice is always set here, because m_choice is only built when it is.
    m_config.choice->choices = choices;
    const QSignalBlocker blocker(m_choice);
    while (m_choice->count() > 1)
        m_choice->removeItem(1);
    for (const FilterChoice& c : choices)
        m_choice->addItem(c.label, c.key);
    if (m_choiceKey && m_choice->findData(*m_choiceKey) < 0)
        setChoice(std::nullopt);
    updateControls();
}

// This only stores the key; updateControls is what makes the combo show it.
void FilterBar::setChoice(std::optional<QString> key) {
    m_choiceKey = std::move(key);
}

// The text is normalized by RecordSearch and trimmed only when trimQuery is set. Without a search
// field the query is empty.
QString FilterBar::query() const {
    if (!m_search)
        return {};
    const QString folded = RecordSearch::normalize(m_search->text());
    return m_config.trimQuery ? folded.trimmed() : folded;
}

std::optional<QDate> FilterBar::day() const {
    return m_day ? m_day->date() : std::nullopt;
}

// With two date buttons, their dates are read; with the one-button range, the picked dates are
// read.
std::optional<QDate> FilterBar::rangeStart() const {
    return m_start ? m_start->date() : m_pickedStart;
}

std::optional<QDate> FilterBar::rangeEnd() const {
    return m_end ? m_end->date() : m_pickedEnd;
}

bool FilterBar::toggleOn() const {
    return m_toggle && m_toggle->isChecked();
}

// The search text is not counted here, only the choice, the dates and the toggle.
bool FilterBar::filtersSet() const {
    return m_choiceKey || day() || rangeStart() || rangeEnd() || toggleOn();
}

// For a range from day D to day E, from is D at 00:00 and until is E+1 at 00:00. The end is
// exclusive, so all of day E passes. A missing end leaves that side of the window open.
FilterBar::DateWindow FilterBar::dateWindow() const {
    DateWindow w;
    w.day = day();
    if (const auto start = rangeStart())
        w.from = midnight(*start);
    if (const auto end = rangeEnd())
        w.until = midnight(end->addDays(1));
    return w;
}

bool FilterBar::DateWindow::passes(const QDateTime& at) const {
    // The day is compared as a local calendar date, so a time held in another time zone still
    // matches the day the user sees.
    if (day && at.toLocalTime().date() != *day)
        return false;
    if (from && at < *from)
        return false;
    return !until || at < *until;
}

bool FilterBar::datesPass(const QDateTime& at) const {
    return dateWindow().passes(at);
}

std::function<bool(int)> FilterBar::recordFilter(std::function<QString(int)> keyOf,
                                                 std::function<QDateTime(int)> dateOf) const {
    // A copy of the filters set now: the table keeps the test until the next change.
    const std::optional<QString> key = m_choiceKey;
    const DateWindow window = dateWindow();
    // When no date filter is set, rows are not asked for their dates. A null keyOf or dateOf skips
    // that test, and the row passes it.
    const bool dated = window.day || window.from || window.until;
    return [key, window, dated, keyOf = std::move(keyOf), dateOf = std::move(dateOf)](int r) {
        if (key && keyOf && keyOf(r) != *key)
            return false;
        return !dated || !dateOf || window.passes(dateOf(r));
    };
}

void FilterBar::changed() {
    updateControls();
    emit filtersChanged();
}

// Rebuilds each control's view from the stored state. The combo shows the chosen key's index, or
// the "all" entry when showAllWhenNone is set, or otherwise no selection (-1), which shows its
// placeholder.
void FilterBar::updateControls() {
    if (m_searchClear)
        m_searchClear->setVisible(!query().isEmpty());
    if (m_choice) {
        const bool showAll = m_config.choice->showAllWhenNone;
        m_choice->setCurrentIndex(m_choiceKey ? m_choice->findData(*m_choiceKey)
                                  : showAll   ? 0
                                              : -1);
    }
    if (m_choiceClear)
        m_choiceClear->setVisible(m_choiceKey.has_value());
    if (m_dayClear)
        m_dayClear->setVisible(day().has_value());
    if (m_rangeClear)
        m_rangeClear->setVisible(rangeStart() || rangeEnd());
    if (m_clearAll) {
        const FilterClearAllDef& def = *m_config.clearAll;
        const bool dates = day() || rangeStart() || rangeEnd();
        // The clear-all button shows only while some filter it would reset holds a value.
        m_clearAll->setVisible((def.search && !query().isEmpty()) || (def.choice && m_choiceKey) ||
                               (def.dates && dates) || (def.toggle && toggleOn()));
    }
}

} // namespace selvano
