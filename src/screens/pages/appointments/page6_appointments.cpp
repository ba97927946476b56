/*
 * Builds the appointments page on the shared record-page base. The page settings wire the status
 * cards, the status filter, and the table's search and sort order to the page's list. The page
 * then adds the add form, a panel of coming days, and a day filter above the list. listRead and
 * recordMoved keep m_keys (one slot key per record) index for index with m_records, and they take
 * the moment m_now that the coming-only filter, the day badge and the panel all count from. Each
 * redraw filters again, updates the day row and rebuilds the panel; setFilterDate does the same
 * without reading the list again.
 */
#include "screens/pages/appointments/page6_appointments.h"

#include "screens/pages/appointments/appointment_detail_dialog.h"
#include "screens/pages/appointments/appointment_form.h"

#include "models/appointment_fields.h"
#include "models/appointment_status.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/appointment_templates.h"
#include "services/click_to_chat.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "widgets/card.h"
#include "widgets/chat_message.h"
#include "widgets/dialog_opening.h"
#include "widgets/elided_label.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/layout_button.h"
#include "widgets/message_bar.h"
#include "widgets/month_calendar.h"
#include "widgets/page_action.h"
#include "widgets/print_then_share.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

namespace {

// Builds one entry per text kind, each mapping a status to its stored template key. An entry's
// position is the text index that filledText receives, so the loop's order must stay matched to
// kWhatsappText and kReceiptText below.
QList<PageTemplateText> templateTexts() {
    // The message text, then the receipt text, both under "appointment_" + status.
    QList<PageTemplateText> texts;
    for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt})
        texts.append({kind, [kind](const QString& status) {
                          // kind is captured by value, so each entry keeps its own kind after the
                          // loop moves on.
                          return appointmentTemplates().key(kind, status);
                      }});
    return texts;
}

// These are indexes into the list templateTexts builds: 0 is the message text and 1 the receipt
// text.
constexpr int kWhatsappText = 0;
constexpr int kReceiptText = 1;

// The date is zero-padded year, month and day, so each day gives one fixed suffix for its tile's
// object name.
QString dayKey(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A coming day's tile: framed, tinted purple under the pointer and framed purple with the focus.
LayoutButtonStyle dayTileStyle() {
    LayoutButtonStyle style;
    style.background = QColor(material::kGrey50);
    style.hover = QColor(0xFFF3E5F5);
    style.pressed = QColor(material::kGrey200);
    style.border = QColor(material::kGrey300);
    style.focusBorder = QColor(material::kPurple);
    style.radius = 8;
    return style;
}

// The tiles side by side, as many a row as are at least kMinTileWidth wide, rows as tall as
// their tallest tile.
class TileGrid : public QWidget {
public:
    // A tile gets narrower than this only when the whole grid is narrower than one tile; a single
    // column then takes the full width.
    static constexpr int kMinTileWidth = 260;
    static constexpr int kSpacing = 12;

    explicit TileGrid(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)) {
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(kSpacing);
    }
    // The tile is placed at once at the current width. Before the grid is first laid out, that
    // width gives a single column, and the next resize event places the tiles again.
    void addTile(QWidget* tile) {
        m_tiles << tile;
        place(columnsFor(width()));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        place(columnsFor(event->size().width()));
    }

private:
    // n columns need n*260 plus (n-1)*12 pixels, so adding one spacing and dividing by 272 counts
    // how many fit. Width 800 gives 812/272 = 2 columns, width 531 gives 543/272 = 1, and any
    // smaller width still gives 1.
    static int columnsFor(int width) {
        return std::max(1, (width + kSpacing) / (kMinTileWidth + kSpacing));
    }
    void place(int columns) {
        // Nothing is redone when the column count is unchanged and no tile was added since the
        // last placing, so resizes within one column count leave the layout alone.
        if (columns == m_columns && m_placed == m_tiles.size())
            return;
        // Every tile is taken out and put back, so a change in column count moves all of them.
        for (QWidget* tile : std::as_const(m_tiles))
            m_grid->removeWidget(tile);
        // The loop runs up to the larger of the old and new counts, so columns left over from a
        // wider grid lose their stretch. The columns in use share the width equally.
        for (int c = 0; c < std::max(columns, m_columns); ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        // Tiles fill rows left to right: with 5 tiles and 2 columns, tile 4 goes to row 2, column
        // 0.
        for (int i = 0; i < int(m_tiles.size()); ++i)
            m_grid->addWidget(m_tiles[i], i / columns, i % columns);
        m_columns = columns;
        m_placed = m_tiles.size();
    }

    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    // Starts at 0, so the first place call never stops early, because columnsFor returns at least
    // 1.
    int m_columns = 0;
    qsizetype m_placed = 0;
};

} // namespace

// Static, and called from the constructor's initializer list before the page's own members are
// built. The lambdas only keep the pointer and read m_records, m_keys and m_columnFields later,
// when the table calls them.
RecordPageConfig Appointments::pageSettings(Appointments* page) {
    RecordPageConfig c =
        RecordPageConfig::named(QStringLiteral("Appointments"), QStringLiteral("appointment"));
    // The cards and the status filter take the statuses in the same card order.
    c.cards = statusCountCards(statusesInOrder(appointmentStatuses(), appointmentCardOrder()));
    c.listSpacing = 12;
    c.listTitle = QStringLiteral("Randevu Listesi");
    c.templateTexts = templateTexts();
    c.templateStatuses = statusKeys(appointmentStatuses());

    FilterBarConfig& f = c.filters;
    f.spacing = 16;
    f.searchPlaceholder =
        QStringLiteral("Müşteri adı, telefon, arıza açıklaması, işlem açıklaması ile ara...");
    f.searchClear = false;
    FilterChoiceDef status =
        statusChoiceFilter(statusesInOrder(appointmentStatuses(), appointmentCardOrder()), 200);
    status.placeholder = QStringLiteral("Durum");
    f.choice = status;

    PagedTableConfig& t = c.table;
    setOfficeListLook(t);
    t.headerPointSize = 14;
    // 16 between the columns: with a few custom columns the list still fits a 1366-wide
    // laptop screen whole.
    t.columnGap = 16;
    // The searched texts are the name, the issue, the notes and each custom column's value.
    // m_columnFields is the set that columns() last chose.
    t.searchTexts = [page](int record) {
        const Appointment& a = page->m_records[record];
        QStringList texts{a.customerName, a.issueDescription, a.notes};
        for (const auto& field : std::as_const(page->m_columnFields))
            texts << a.extraFields.text(field.id);
        return texts;
    };
    // The phone goes through its own hook, apart from the other texts, as the stored value.
    t.searchTextsAsStored = [page](int record) {
        return QStringList{page->m_records[record].phone};
    };
    // Both only read the page's copy of the list and its column fields.
    t.searchTextsFromAnyThread = true;
    // By day, then by the time of day the text names: the stored date's own time of day
    // (midday on a form that was never given a day) must not put 12:00 before 09:00.
    t.before = [page](int a, int b) {
        // a and b index m_records and m_keys alike; listRead and recordMoved keep the two lists
        // the same length and order.
        const QList<Appointment>& list = page->m_records;
        return comesBefore(page->m_keys[size_t(a)], list[a].appointmentTime,
                           page->m_keys[size_t(b)], list[b].appointmentTime);
    };
    return c;
}

Appointments::Appointments(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::appointments, pageSettings(this), parent) {
    // The form, the coming days' card and the list with its day row are added in this order, all
    // before finish().
    m_form = new AppointmentForm(m_provider, content());
    addPart(m_form);
    m_upcoming.card = makeCard(content(), QStringLiteral("upcomingPanel"));
    m_upcoming.column = new QVBoxLayout(m_upcoming.card);
    m_upcoming.column->setContentsMargins(16, 16, 16, 16);
    m_upcoming.column->setSpacing(8);
    addPart(m_upcoming.card);
    buildDayRow(addList());
    finish();
}

// --- Detail dialog, templates, message and receipt ---------------------------------------------

void Appointments::openDetail(const Appointment& appointment) {
    DetailActions<Appointment> actions;
    // Each action works on the appointment the dialog shows at the moment the action is used, and
    // on that appointment's own status.
    actions.message = [this](const Appointment& shown) { sendStatusWhatsApp(shown, shown.status); };
    actions.print = [this](const Appointment& shown) {
        printAppointmentReceipt(shown, shown.status);
    };
    actions.templateEditor = [this](const Appointment& shown) {
        return buildTemplateEditor(shown);
    };
    showDetailWindow(new AppointmentDetailDialog(m_provider, appointment,
                                                 whilePageLives(std::move(actions)), this));
}

QWidget* Appointments::buildTemplateEditor(const Appointment& appointment) {
    // The box is titled with the status's label. Its chips come from the token table, limited to
    // the fields the provider's appointment form settings hold now.
    TemplateEditorConfig config = detailTemplateBox(
        appointmentStatusLabel(appointment.status), {whatsappTemplateSlot(), receiptTemplateSlot()},
        appointmentTokenTable().chips(
            appointmentChipFields(m_provider.appointmentFormSettings().fields)),
        QColor(0xFFE1F5FE),  // light blue
        QColor(0xFF0D47A1)); // dark blue
    // The editor edits the templates of this appointment's status only.
    return templates()->makeEditor(appointment.status, std::move(config));
}

QString Appointments::filledText(const Appointment& appointment, const QString& status,
                                 int text) const {
    // Takes the status's template text at the given index (kWhatsappText or kReceiptText) and
    // fills its tokens from the appointment and the form's current custom fields.
    return appointmentTokenTable().fill(templates()->text(status, text), appointment,
                                        m_provider.appointmentFormSettings().fields);
}

void Appointments::sendStatusWhatsApp(const Appointment& appointment, const QString& status) {
    // The text is passed as a callback, built from the appointment and status this call received.
    sendChatMessage(this, ClickToChat::canOpenFirst(), appointment.phone,
                    [&] { return filledText(appointment, status, kWhatsappText); });
}

void Appointments::printAppointmentReceipt(const Appointment& appointment, const QString& status) {
    // The error prefixes come in Turkish and English, and the file is named from the receipt
    // prefix and the appointment's id.
    outputDocument(this,
                   {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing receipt: "),
                    DocumentOutput::PrintThenShare},
                   documentFileName(kAppointmentReceiptPrefix, appointment.id), [&] {
                       // The receipt body is the filled receipt text, with the company details
                       // taken from the provider.
                       return buildAppointmentReceipt(
                           m_provider.companyInfo(), filledText(appointment, status, kReceiptText));
                   });
}

// --- List -------------------------------------------------------------------------------------

void Appointments::buildDayRow(QFrame* card) {
    // The day filter: its own month calendar, so the days that hold appointments show.
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(12);
    m_day.button = new QPushButton(card);
    m_day.button->setObjectName(QStringLiteral("dayFilterButton"));
    m_day.button->setAutoDefault(false);
    m_day.button->setMinimumHeight(44);
    auto* inside = new QHBoxLayout(m_day.button);
    inside->setContentsMargins(12, 4, 12, 4);
    auto* icon = new QLabel(m_day.button);
    icon->setPixmap(materialIcon(QStringLiteral("calendar_today"), QColor(material::kPurple), 18)
                        .pixmap(18, 18));
    inside->addWidget(icon);
    m_day.label = makeTextLabel(m_day.button, QString(), QStringLiteral("dayFilterLabel"), 0);
    inside->addWidget(m_day.label);
    m_day.badge = makeTextLabel(m_day.button, QString(), QStringLiteral("dayFilterBadge"), 0, true);
    m_day.badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 9px; "
                                              "padding: 1px 7px;")
                                   .arg(cssColor(QColor(material::kPurple))));
    inside->addWidget(m_day.badge);
    inside->addStretch(1);
    // The icon, day and badge labels let clicks through, so a click anywhere on the row reaches
    // the button.
    for (QLabel* l : {icon, m_day.label, m_day.badge})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    dayRow->addWidget(m_day.button, 1);
    m_day.clear = new QPushButton(QStringLiteral("Temizle"), card);
    m_day.clear->setObjectName(QStringLiteral("dayFilterClear"));
    m_day.clear->setAutoDefault(false);
    setMaterialIcon(m_day.clear, QStringLiteral("clear"), QColor(material::kRed), 18);
    dayRow->addWidget(m_day.clear);
    listColumn()->addLayout(dayRow);

    connect(m_day.button, &QPushButton::clicked, this, [this] { showCalendar(); });
    connect(m_day.clear, &QPushButton::clicked, this, [this] {
        // Clearing, unlike choosing a day, returns the table to its first page before redrawing.
        guardedSilent([this] {
            m_filterDate.reset();
            table()->setCurrentPage(1);
            redraw();
        });
    });
}

void Appointments::filterList(bool resetPage) {
    // No key means every status passes.
    const std::optional<QString> status = filters()->choiceKey();
    // The local day as a Julian day number, as the slot keys hold it.
    const std::optional<qint64> day =
        m_filterDate ? std::optional<qint64>(m_filterDate->date().toJulianDay()) : std::nullopt;
    // Uses m_now rather than the live clock, so between redraws the filter keeps one moment and
    // the list does not change on its own as time passes.
    const qint64 now = wallClockMs(m_now);
    // A chosen status must match exactly. A set day keeps every appointment of that day, past or
    // coming. With no day, only slots strictly after m_now stay, so one due at this exact
    // millisecond is already left out.
    auto filter = [this, status, day, now](int r) {
        const Appointment& a = m_records[r];
        if (status && a.status != *status)
            return false;
        if (day)
            return m_keys[size_t(r)].day == *day;
        // Without a day only the coming ones.
        return m_keys[size_t(r)].wallMs() > now;
    };
    // The page resets only when applyFilters calls this with true; redraws and a chosen day keep
    // the current page.
    table()->setSearchAndFilter(filters()->query(), filter, true, resetPage);
    updateCount();
}

void Appointments::updateCount() {
    // Counts the matches after search and filter, not the whole list.
    listCount()->setText(QStringLiteral("Toplam ") + QString::number(table()->matches().size()) +
                         QStringLiteral(" randevu"));
}

void Appointments::setFilterDate(const std::optional<QDateTime>& day) {
    // The list is as it was: only the filters and what shows them follow the day (and the
    // moment the coming-only filter counts from).
    m_filterDate = day;
    // The clock is read again, so the coming-only filter and the panel count from the moment the
    // day changed.
    m_now = appClock().now();
    filterList(false);
    updateDayRow();
    rebuildUpcoming();
}

void Appointments::updateDayRow() {
    const bool set = m_filterDate.has_value();
    m_day.label->setText(set ? formatDay(m_filterDate->date()) : QStringLiteral("Tarih Seç"));
    // The badge counts every appointment on the chosen day across the whole list, whatever the
    // status filter or search. With no day set it stays 0 and hidden.
    int onDay = 0;
    if (set) {
        const qint64 day = m_filterDate->date().toJulianDay();
        for (const SlotKey& key : m_keys)
            onDay += key.day == day;
    }
    m_day.badge->setText(QString::number(onDay));
    m_day.badge->setVisible(onDay > 0);
    // The frame turns purple while a day is set and grey otherwise; the clear button shows only
    // while a day is set.
    m_day.button->setStyleSheet(
        QStringLiteral("QPushButton#dayFilterButton { border: 2px solid %1; border-radius: 8px; "
                       "background: white; text-align: left; }")
            .arg(set ? cssColor(QColor(material::kPurple)) : QStringLiteral("#E0E0E0")));
    m_day.clear->setVisible(set);
}

void Appointments::showCalendar() {
    QPointer<Appointments> page(this);
    // Errors go through guarded with the Turkish message prefix. The catch below only adds a log
    // line and rethrows, so guarded still receives the exception.
    guarded(this, QStringLiteral("Takvim açılırken hata: "), [this] {
        try {
            // Taken once: the dialog works on the list as it was when it opened.
            const QMap<QDate, QStringList> days = statusesByDay(m_records);
            MonthCalendarConfig config;
            config.accent = QColor(material::kPurple);
            // A day with no appointments gets no dot. Otherwise dotStatus picks one status from
            // the day's list, and that status's color becomes the dot's color.
            config.dotColor = [days](const QDate& day) -> std::optional<QColor> {
                const auto it = days.constFind(day);
                if (it == days.constEnd())
                    return std::nullopt;
                return appointmentStatusColor(dotStatus(*it));
            };
            config.infoText = [days](const QDate& day) {
                const auto it = days.constFind(day);
                // The text gives the number of appointments on the day, or is empty for a day
                // without any.
                return it == days.constEnd()
                           ? QString()
                           : QString::number(it->size()) + QStringLiteral(" randevu bulundu");
            };
            auto* dialog = new MonthCalendarDialog(std::move(config),
                                                   m_filterDate.value_or(appClock().now()), this);
            // Kept so that calendar() can hand the dialog out.
            m_calendar = dialog;
            connect(dialog, &MonthCalendarDialog::chosen, this, [this](const QDateTime& day) {
                // The chosen day replaces the filter through setFilterDate, so the table page
                // stays and the coming days' panel hides.
                guardedSilent([this, &day] { setFilterDate(day); });
            });
            openWindowModal(dialog);
        } catch (...) {
            logLine(QStringLiteral("Error showing calendar: ") + currentErrorText());
            throw;
        }
    });
}

// --- Coming days ------------------------------------------------------------------------------

void Appointments::rebuildUpcoming() {
    // The panel's content is made afresh on each redraw.
    delete m_upcoming.body;
    // Deleting the body takes its child widgets with it. Nulling the pointer keeps a later call
    // from deleting it twice while the panel stays hidden.
    m_upcoming.body = nullptr;
    const QList<UpcomingDay> days = upcomingDays(m_records, m_keys, m_now);
    // Hidden when no day is coming or when a day filter is set, since the list then shows only
    // that day.
    const bool shown = !days.isEmpty() && !m_filterDate;
    m_upcoming.card->setVisible(shown);
    if (!shown)
        return;
    m_upcoming.body = new QWidget(m_upcoming.card);
    auto* body = flushLayout<QVBoxLayout>(m_upcoming.body, 8);
    m_upcoming.column->addWidget(m_upcoming.body);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(m_upcoming.body);
    icon->setPixmap(
        materialIcon(QStringLiteral("event"), QColor(material::kPurple), 22).pixmap(22, 22));
    title->addWidget(icon);
    title->addWidget(makeTextLabel(m_upcoming.body, QStringLiteral("Yaklaşan Randevular"),
                                   QStringLiteral("upcomingTitle"), 16, true));
    title->addStretch(1);
    body->addLayout(title);
    auto* grid = new TileGrid(m_upcoming.body);
    grid->setObjectName(QStringLiteral("upcomingDays"));
    const QDate today = m_now.date();
    for (const UpcomingDay& group : days) {
        auto* tile = new LayoutButton(dayTileStyle(), grid);
        // The grid shares its width out; the height is the lines'.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tile->setObjectName(QStringLiteral("upcomingDay_") + dayKey(group.day));
        auto* lines = new QVBoxLayout(tile);
        lines->setContentsMargins(12, 8, 12, 8);
        lines->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        const QString label = upcomingDayLabel(group.day, today);
        auto* dayLabel = new ElidedLabel(label, QStringLiteral("upcomingDayLabel"), tile);
        QFont bold = dayLabel->font();
        bold.setBold(true);
        dayLabel->setFont(bold);
        // Today's tile, whose label upcomingDayLabel gives as "Bugün", shows its day in purple;
        // other days show in dark grey.
        dayLabel->setStyleSheet(QStringLiteral("color: %1;")
                                    .arg(label == QStringLiteral("Bugün")
                                             ? cssColor(QColor(material::kPurple))
                                             : QStringLiteral("#424242")));
        head->addWidget(dayLabel, 1);
        QLabel* badge =
            makeTextLabel(tile, QString::number(group.records.size()) + QStringLiteral(" randevu"),
                          QStringLiteral("upcomingDayBadge"), 0);
        badge->setStyleSheet(QStringLiteral("background: #F3E5F5; color: %1; border-radius: 8px; "
                                            "padding: 1px 8px;")
                                 .arg(cssColor(QColor(material::kPurple))));
        head->addWidget(badge);
        lines->addLayout(head);
        // A tile shows at most three lines, in the group's record order. With 5 appointments it
        // shows 3, and the line below reads "+2 randevu daha...".
        for (int i = 0; i < std::min<int>(3, int(group.records.size())); ++i) {
            const Appointment& a = m_records[group.records[i]];
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            auto* dot = new QLabel(tile);
            dot->setFixedSize(8, 8);
            dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                                   .arg(cssColor(appointmentStatusColor(a.status))));
            row->addWidget(dot);
            row->addWidget(
                new ElidedLabel(a.appointmentTime + QStringLiteral(" - ") + a.customerName,
                                QStringLiteral("upcomingLine"), tile),
                1);
            lines->addLayout(row);
        }
        if (group.records.size() > 3) {
            QLabel* more =
                makeTextLabel(tile,
                              QStringLiteral("+") + QString::number(group.records.size() - 3) +
                                  QStringLiteral(" randevu daha..."),
                              QStringLiteral("upcomingMore"), 9);
            more->setStyleSheet(QStringLiteral("color: #9E9E9E; font-style: italic;"));
            lines->addWidget(more);
        }
        lines->addStretch(1);
        // As in the day row, every label lets clicks through to the tile button.
        for (QLabel* l : tile->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QDate day = group.day;
        connect(tile, &QAbstractButton::clicked, this, [this, day] {
            // A tap sets the filter to that day at local midnight, the same path as a day picked
            // in the calendar.
            guardedSilent([this, day] { setFilterDate(QDateTime(day, QTime(0, 0))); });
        });
        grid->addTile(tile);
    }
    body->addWidget(grid);
}

// --- Redraw -----------------------------------------------------------------------------------

void Appointments::listRead() {
    // Rebuilt each time the list is read, one key per record in list order. filterList, the sort
    // and the panel all index these keys by record.
    m_keys = slotKeys(m_records);
    m_now = appClock().now();
}

void Appointments::recordMoved(int from, int to) {
    // Moves the record's key the same way the record moved, taking the new key from the moved
    // appointment, so keys and records stay aligned.
    followRecords(m_keys, m_records, from, to, [](const Appointment& a) { return slotKey(a); });
    m_now = appClock().now();
}

void Appointments::refreshParts() {
    // The form's custom fields and staff follow the provider's current state.
    m_form->refresh();
}

QList<FormFieldDefinition> Appointments::columnFields() const {
    return m_provider.appointmentFormSettings().fields;
}

std::vector<ColumnDef> Appointments::columns(const QList<FormFieldDefinition>& fields) {
    // Stored for the search lambda, so search covers the same custom fields that show as columns.
    m_columnFields = appointmentColumnFieldSelect().apply(fields);
    auto extra = [this](int record) -> const JsonMap& { return m_records[record].extraFields; };
    // Each fixed column has a minimum and a maximum width; the custom columns follow after them.
    std::vector<ColumnDef> columns = {
        fixedColumn(QStringLiteral("İsim Soyisim"), 90, 180,
                    [this](int r) { return m_records[r].customerName; }),
        fixedColumn(QStringLiteral("Telefon"), 110, 180,
                    [this](int r) { return m_records[r].phone; }),
        fixedColumn(QStringLiteral("İşlem"), 110, 250,
                    [this](int r) { return m_records[r].issueDescription; }),
        fixedColumn(QStringLiteral("Açıklama"), 110, 250,
                    [this](int r) { return m_records[r].notes; }),
        fixedColumn(
            QStringLiteral("Randevu Tarihi"), 100, 150, // a whole date at the least
            [this](int r) { return formatDay(m_records[r].appointmentDate.toLocalTime().date()); }),
        fixedColumn(QStringLiteral("Randevu Saati"), 70, 120,
                    [this](int r) { return m_records[r].appointmentTime; }),
        fixedColumn(QStringLiteral("Tahmini Süre"), 70, 120,
                    [this](int r) {
                        // The duration is in minutes: 60 shows as "60 dk".
                        return QString::number(m_records[r].estimatedDuration) +
                               QStringLiteral(" dk");
                    }),
    };
    // Custom columns are added after the seven fixed ones, reading each record's values through
    // extra.
    for (auto& c : CustomFieldColumn::columnsFor(fields, appointmentColumnFieldSelect(), QString(),
                                                 true, extra))
        columns.push_back(std::move(c));
    return columns;
}

void Appointments::redrawn() {
    // The moment moved: the coming-only filter is made again, the page stays.
    filterList(false);
    updateDayRow();
    rebuildUpcoming();
}

} // namespace selvano
