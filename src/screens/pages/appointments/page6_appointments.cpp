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
#include "widgets/count_card_row.h"
#include "widgets/elided_label.h"
#include "widgets/filter_bar.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/list_header.h"
#include "widgets/message_bar.h"
#include "widgets/month_calendar.h"
#include "widgets/page_action.h"
#include "widgets/page_templates.h"
#include "widgets/paged_record_table.h"
#include "widgets/print_then_share.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

namespace {

const QColor kPurple = QColor(material::kPurple);
const QColor kGrey = QColor(material::kGrey);

QList<CountCardDef> statusCards() {
    QList<CountCardDef> cards;
    for (const RecordStatus& s : statusesInOrder(appointmentStatuses(), appointmentCardOrder()))
        cards.append({s.key, s.caption, QColor(s.color), s.iconName});
    return cards;
}

QStringList statusKeys() {
    QStringList keys;
    for (const RecordStatus& s : appointmentStatuses())
        keys << s.key;
    return keys;
}

QList<PageTemplateText> templateTexts() {
    // The message text, then the receipt text, both under "appointment_" + status.
    QList<PageTemplateText> texts;
    for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt})
        texts.append({kind, [kind](const QString& status) {
                          return appointmentTemplates().key(kind, status);
                      }});
    return texts;
}

constexpr int kWhatsappText = 0;
constexpr int kReceiptText = 1;

QString dayKey(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// A coming day's tile: as tall as its lines (a push button would take the application's
// button height and draw its lines over each other), pressed by a click, Space or Enter.
class DayTile : public QAbstractButton {
public:
    explicit DayTile(QWidget* parent) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        // Its lines in the text colour, not a button's.
        setForegroundRole(QPalette::WindowText);
        // The grid shares its width out; the height is the lines'.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool focused = hasFocus();
        const qreal pen = focused ? 2 : 1;
        painter.setPen(QPen(focused ? kPurple : QColor(0xFFE0E0E0), pen));
        painter.setBrush(isDown()       ? QColor(0xFFEEEEEE)
                         : underMouse() ? QColor(0xFFF3E5F5)
                                        : QColor(0xFFFAFAFA));
        painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), 8,
                                8);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

// The tiles side by side, as many a row as are at least kMinTileWidth wide, rows as tall as
// their tallest tile.
class TileGrid : public QWidget {
public:
    static constexpr int kMinTileWidth = 260;
    static constexpr int kSpacing = 12;

    explicit TileGrid(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this)) {
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(kSpacing);
    }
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
    static int columnsFor(int width) {
        return std::max(1, (width + kSpacing) / (kMinTileWidth + kSpacing));
    }
    void place(int columns) {
        if (columns == m_columns && m_placed == m_tiles.size())
            return;
        for (QWidget* tile : std::as_const(m_tiles))
            m_grid->removeWidget(tile);
        for (int c = 0; c < std::max(columns, m_columns); ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        for (int i = 0; i < int(m_tiles.size()); ++i)
            m_grid->addWidget(m_tiles[i], i / columns, i % columns);
        m_columns = columns;
        m_placed = m_tiles.size();
    }

    QGridLayout* m_grid;
    QList<QWidget*> m_tiles;
    int m_columns = 0;
    qsizetype m_placed = 0;
};

} // namespace

Appointments::Appointments(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("Appointments"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("appointmentScroll"),
                       QStringLiteral("appointmentContent"), QMargins(16, 16, 16, 16), 24);
    QVBoxLayout* column = body.column;

    m_cards = new CountCardRow(statusCards(), 16, body.content);
    m_cards->setObjectName(QStringLiteral("appointmentSummary"));
    column->addWidget(m_cards);
    m_form = new AppointmentForm(m_provider, body.content);
    column->addWidget(m_form);

    m_upcoming = makeCard(body.content, QStringLiteral("upcomingPanel"));
    m_upcomingColumn = new QVBoxLayout(m_upcoming);
    m_upcomingColumn->setContentsMargins(16, 16, 16, 16);
    m_upcomingColumn->setSpacing(8);
    column->addWidget(m_upcoming);
    column->addWidget(buildList());
    column->addStretch(1);

    // Read after the first frame; until then (or after a failed read) messages and receipts
    // use empty texts and the editor cannot save.
    m_templates = new PageTemplateMap(m_provider, templateTexts(), statusKeys(), this);

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    connect(this, &Appointments::detailRequested, this,
            [this](const QString& id) { guardedSilent([this, &id] { showDetail(id); }); });
    redraw();
}

// --- Detail dialog, templates, message and receipt ---------------------------------------------

void Appointments::showDetail(const QString& appointmentId) {
    for (const Appointment& a : m_provider.appointments()) {
        if (a.id != appointmentId)
            continue;
        // The dialog may outlive a page switch; its actions then do nothing.
        QPointer<Appointments> page(this);
        AppointmentDetailActions actions;
        actions.sendWhatsApp = [page](const Appointment& shown, const QString& status) {
            if (page)
                page->sendStatusWhatsApp(shown, status);
        };
        actions.print = [page](const Appointment& shown, const QString& status) {
            if (page)
                page->printAppointmentReceipt(shown, status);
        };
        actions.templateEditor = [page](const Appointment& shown) -> QWidget* {
            return page ? page->buildTemplateEditor(shown) : nullptr;
        };
        AppointmentDetailDialog::showFor(this, m_provider, a, std::move(actions));
        return;
    }
}

QWidget* Appointments::buildTemplateEditor(const Appointment& appointment) {
    const QString status = appointment.status;
    TemplateEditorConfig config;
    config.title =
        QStringLiteral("Şablonlar (") + appointmentStatusLabel(status) + QStringLiteral(")");
    TemplateEditorSlot whatsapp;
    whatsapp.chipsCaption = QStringLiteral("Değişkenler (WhatsApp)");
    whatsapp.label = QStringLiteral("WhatsApp Mesaj Şablonu");
    whatsapp.lines = 4;
    whatsapp.objectName = QStringLiteral("whatsappTemplateInput");
    TemplateEditorSlot receipt = whatsapp;
    receipt.chipsCaption = QStringLiteral("Değişkenler (Fiş / Yazdırma)");
    receipt.label = QStringLiteral("Fiş / Yazdırma Şablonu");
    receipt.objectName = QStringLiteral("receiptTemplateInput");
    config.entries = {whatsapp, receipt};
    config.chips = appointmentTokenTable().chips(
        appointmentChipFields(m_provider.appointmentFormSettings().fields));
    config.chipInsert = TemplateEditorConfig::ChipInsert::AtCaret;
    config.tint = QColor(0xFFF5F5F5);          // light grey
    config.chipColor = QColor(0xFFE1F5FE);     // light blue
    config.chipTextColor = QColor(0xFF0D47A1); // dark blue
    config.chipPt = 12;
    config.saveText = QStringLiteral("Şablonları Kaydet");
    config.saveIconName = QStringLiteral("save");
    config.saveColor = QColor(material::kGreen);
    config.failurePrefix = QStringLiteral("Şablonlar kaydedilemedi: ");
    return m_templates->makeEditor(status, std::move(config));
}

void Appointments::sendStatusWhatsApp(const Appointment& appointment, const QString& status) {
    sendChatMessage(this, ClickToChat::canOpenFirst(), appointment.phone, [&] {
        return appointmentTokenTable().fill(m_templates->text(status, kWhatsappText), appointment,
                                            m_provider.appointmentFormSettings().fields);
    });
}

void Appointments::printAppointmentReceipt(const Appointment& appointment, const QString& status) {
    guarded(this, QStringLiteral("Yazdırma hatası: "), [&] {
        try {
            const QString filled =
                appointmentTokenTable().fill(m_templates->text(status, kReceiptText), appointment,
                                             m_provider.appointmentFormSettings().fields);
            const ReceiptDocument document =
                buildAppointmentReceipt(m_provider.companyInfo(), filled);
            if (document.pdf.isEmpty())
                return;
            printThenShare(document, documentFileName(kAppointmentReceiptPrefix, appointment.id));
        } catch (...) {
            logLine(QStringLiteral("Error printing receipt: ") + currentErrorText());
            throw;
        }
    });
}

// --- List -------------------------------------------------------------------------------------

QWidget* Appointments::buildList() {
    QFrame* card = makeCard(this, QStringLiteral("appointmentListCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    column->addLayout(makeListHeader(card, QStringLiteral("Randevu Listesi"), &m_count));

    FilterBarConfig config;
    config.spacing = 16;
    config.searchPlaceholder =
        QStringLiteral("Müşteri adı, telefon, arıza açıklaması, işlem açıklaması ile ara...");
    config.searchClear = false;
    FilterChoiceDef status;
    status.name = QStringLiteral("status");
    status.iconName = QStringLiteral("flag");
    status.width = 200;
    status.placeholder = QStringLiteral("Durum");
    status.allText = QStringLiteral("Tüm Durumlar");
    for (const QString& key : appointmentCardOrder())
        status.choices.append({appointmentStatusLabel(key), key});
    config.choice = status;
    m_filters = new FilterBar(config, card);
    column->addWidget(m_filters);

    // The day filter: its own month calendar, so the days that hold appointments show.
    auto* dayRow = new QHBoxLayout;
    dayRow->setSpacing(12);
    m_dayButton = new QPushButton(card);
    m_dayButton->setObjectName(QStringLiteral("dayFilterButton"));
    m_dayButton->setAutoDefault(false);
    m_dayButton->setMinimumHeight(44);
    auto* inside = new QHBoxLayout(m_dayButton);
    inside->setContentsMargins(12, 4, 12, 4);
    auto* icon = new QLabel(m_dayButton);
    icon->setPixmap(materialIcon(QStringLiteral("calendar_today"), kPurple, 18).pixmap(18, 18));
    inside->addWidget(icon);
    m_dayLabel = makeTextLabel(m_dayButton, QString(), QStringLiteral("dayFilterLabel"), 0);
    inside->addWidget(m_dayLabel);
    m_dayBadge = makeTextLabel(m_dayButton, QString(), QStringLiteral("dayFilterBadge"), 0, true);
    m_dayBadge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 9px; "
                                             "padding: 1px 7px;")
                                  .arg(cssColor(kPurple)));
    inside->addWidget(m_dayBadge);
    inside->addStretch(1);
    for (QLabel* l : {icon, m_dayLabel, m_dayBadge})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    dayRow->addWidget(m_dayButton, 1);
    m_dayClear = new QPushButton(QStringLiteral("Temizle"), card);
    m_dayClear->setObjectName(QStringLiteral("dayFilterClear"));
    m_dayClear->setAutoDefault(false);
    setMaterialIcon(m_dayClear, QStringLiteral("clear"), QColor(material::kRed), 18);
    dayRow->addWidget(m_dayClear);
    column->addLayout(dayRow);

    buildTable();
    m_table->setParent(card);
    column->addWidget(m_table);

    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(true); }); });
    connect(m_dayButton, &QPushButton::clicked, this, [this] { showCalendar(); });
    connect(m_dayClear, &QPushButton::clicked, this, [this] {
        guardedSilent([this] {
            m_filterDate.reset();
            m_table->setCurrentPage(1);
            redraw();
        });
    });
    return card;
}

void Appointments::buildTable() {
    PagedTableConfig config;
    config.objectName = QStringLiteral("appointmentTable");
    config.headerBold = true;
    config.headerPointSize = 14;
    config.cellPointSize = 13;
    config.headerHeight = 56;
    config.rowHeight = 64;
    // 16 between the columns: with a few custom columns the list still fits a 1366-wide
    // laptop screen whole.
    config.fixedAllowance = 64;
    config.columnGap = 16;
    config.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz kayıt yok.");
    };
    config.searchTexts = [this](int record) {
        const Appointment& a = m_appointments[record];
        QStringList texts{a.customerName, a.issueDescription, a.notes};
        for (const auto& f : std::as_const(m_columnFields))
            texts << a.extraFields.text(f.id);
        return texts;
    };
    config.searchTextsAsStored = [this](int record) {
        return QStringList{m_appointments[record].phone};
    };
    // Both only read the page's copy of the list and its column fields.
    config.searchTextsFromAnyThread = true;
    // By day, then by the time of day the text names: the stored date's own time of day
    // (midday on a form that was never given a day) must not put 12:00 before 09:00.
    config.before = [this](int a, int b) {
        return comesBefore(m_keys[size_t(a)], m_appointments[a].appointmentTime, m_keys[size_t(b)],
                           m_appointments[b].appointmentTime);
    };
    m_table = new PagedRecordTable(config, this);
    connect(m_table, &PagedRecordTable::detailRequested, this, [this](int record) {
        if (record >= 0 && record < m_appointments.size())
            emit detailRequested(m_appointments[record].id);
    });
}

void Appointments::applyFilters(bool resetPage) {
    const std::optional<QString> status = m_filters->choiceKey();
    // The local day as a Julian day number, as the slot keys hold it.
    const std::optional<qint64> day =
        m_filterDate ? std::optional<qint64>(m_filterDate->date().toJulianDay()) : std::nullopt;
    const qint64 now = wallClockMs(m_now);
    auto filter = [this, status, day, now](int r) {
        const Appointment& a = m_appointments[r];
        if (status && a.status != *status)
            return false;
        if (day)
            return m_keys[size_t(r)].day == *day;
        // Without a day only the coming ones.
        return m_keys[size_t(r)].wallMs() > now;
    };
    m_table->setSearchAndFilter(m_filters->query(), filter, true, resetPage);
    updateCount();
}

void Appointments::updateCount() {
    m_count->setText(QStringLiteral("Toplam ") + QString::number(m_table->matches().size()) +
                     QStringLiteral(" randevu"));
}

void Appointments::setFilterDate(const std::optional<QDateTime>& day) {
    // The list is as it was: only the filters and what shows them follow the day (and the
    // moment the coming-only filter counts from).
    m_filterDate = day;
    m_now = appClock().now();
    applyFilters(false);
    updateDayRow();
    rebuildUpcoming();
}

void Appointments::updateDayRow() {
    const bool set = m_filterDate.has_value();
    m_dayLabel->setText(set ? formatDay(m_filterDate->date()) : QStringLiteral("Tarih Seç"));
    int onDay = 0;
    if (set) {
        const qint64 day = m_filterDate->date().toJulianDay();
        for (const SlotKey& key : m_keys)
            onDay += key.day == day;
    }
    m_dayBadge->setText(QString::number(onDay));
    m_dayBadge->setVisible(onDay > 0);
    m_dayButton->setStyleSheet(
        QStringLiteral("QPushButton#dayFilterButton { border: 2px solid %1; border-radius: 8px; "
                       "background: white; text-align: left; }")
            .arg(set ? cssColor(kPurple) : QStringLiteral("#E0E0E0")));
    m_dayClear->setVisible(set);
}

void Appointments::showCalendar() {
    QPointer<Appointments> page(this);
    guarded(this, QStringLiteral("Takvim açılırken hata: "), [this] {
        try {
            // Taken once: the dialog works on the list as it was when it opened.
            const QMap<QDate, QStringList> days = statusesByDay(m_appointments);
            MonthCalendarConfig config;
            config.accent = kPurple;
            config.dotColor = [days](const QDate& day) -> std::optional<QColor> {
                const auto it = days.constFind(day);
                if (it == days.constEnd())
                    return std::nullopt;
                return appointmentStatusColor(dotStatus(*it));
            };
            config.infoText = [days](const QDate& day) {
                const auto it = days.constFind(day);
                return it == days.constEnd()
                           ? QString()
                           : QString::number(it->size()) + QStringLiteral(" randevu bulundu");
            };
            auto* dialog = new MonthCalendarDialog(std::move(config),
                                                   m_filterDate.value_or(appClock().now()), this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            m_calendar = dialog;
            connect(dialog, &MonthCalendarDialog::chosen, this, [this](const QDateTime& day) {
                guardedSilent([this, &day] { setFilterDate(day); });
            });
            dialog->open();
        } catch (...) {
            logLine(QStringLiteral("Error showing calendar: ") + currentErrorText());
            throw;
        }
    });
}

// --- Coming days ------------------------------------------------------------------------------

void Appointments::rebuildUpcoming() {
    // The panel's content is made afresh on each redraw.
    delete m_upcomingBody;
    m_upcomingBody = nullptr;
    const QList<UpcomingDay> days = upcomingDays(m_appointments, m_keys, m_now);
    const bool shown = !days.isEmpty() && !m_filterDate;
    m_upcoming->setVisible(shown);
    if (!shown)
        return;
    m_upcomingBody = new QWidget(m_upcoming);
    auto* body = new QVBoxLayout(m_upcomingBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    m_upcomingColumn->addWidget(m_upcomingBody);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(m_upcomingBody);
    icon->setPixmap(materialIcon(QStringLiteral("event"), kPurple, 22).pixmap(22, 22));
    title->addWidget(icon);
    title->addWidget(makeTextLabel(m_upcomingBody, QStringLiteral("Yaklaşan Randevular"),
                                   QStringLiteral("upcomingTitle"), 16, true));
    title->addStretch(1);
    body->addLayout(title);
    auto* grid = new TileGrid(m_upcomingBody);
    grid->setObjectName(QStringLiteral("upcomingDays"));
    const QDate today = m_now.date();
    for (const UpcomingDay& group : days) {
        auto* tile = new DayTile(grid);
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
        dayLabel->setStyleSheet(QStringLiteral("color: %1;")
                                    .arg(label == QStringLiteral("Bugün")
                                             ? cssColor(kPurple)
                                             : QStringLiteral("#424242")));
        head->addWidget(dayLabel, 1);
        QLabel* badge =
            makeTextLabel(tile, QString::number(group.records.size()) + QStringLiteral(" randevu"),
                          QStringLiteral("upcomingDayBadge"), 0);
        badge->setStyleSheet(QStringLiteral("background: #F3E5F5; color: %1; border-radius: 8px; "
                                            "padding: 1px 8px;")
                                 .arg(cssColor(kPurple)));
        head->addWidget(badge);
        lines->addLayout(head);
        for (int i = 0; i < std::min<int>(3, int(group.records.size())); ++i) {
            const Appointment& a = m_appointments[group.records[i]];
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
        for (QLabel* l : tile->findChildren<QLabel*>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QDate day = group.day;
        connect(tile, &QAbstractButton::clicked, this, [this, day] {
            guardedSilent([this, day] { setFilterDate(QDateTime(day, QTime(0, 0))); });
        });
        grid->addTile(tile);
    }
    body->addWidget(grid);
}

// --- Redraw -----------------------------------------------------------------------------------

void Appointments::redraw() {
    m_appointments = m_provider.appointments();
    m_keys = slotKeys(m_appointments);
    m_now = appClock().now();

    // Over every appointment, whatever the list's filters.
    m_cards->setCounts(
        CountCardRow::countByKey(statusCards(), int(m_appointments.size()),
                                 [this](int r) { return m_appointments[r].status; }));
    m_form->refresh();

    const QList<FormFieldDefinition>& fields = m_provider.appointmentFormSettings().fields;
    const QString signature = fieldListSignature(fields);
    if (signature != m_fieldsSignature || m_table->model()->columnCount() <= 1) {
        m_fieldsSignature = signature;
        m_columnFields = appointmentColumnFieldSelect().apply(fields);
        auto extra = [this](int record) -> const JsonMap& {
            return m_appointments[record].extraFields;
        };
        std::vector<ColumnDef> columns = {
            fixedColumn(QStringLiteral("İsim Soyisim"), 90, 180,
                        [this](int r) { return m_appointments[r].customerName; }),
            fixedColumn(QStringLiteral("Telefon"), 110, 180,
                        [this](int r) { return m_appointments[r].phone; }),
            fixedColumn(QStringLiteral("İşlem"), 110, 250,
                        [this](int r) { return m_appointments[r].issueDescription; }),
            fixedColumn(QStringLiteral("Açıklama"), 110, 250,
                        [this](int r) { return m_appointments[r].notes; }),
            fixedColumn(QStringLiteral("Randevu Tarihi"), 100, 150, // a whole date at the least
                        [this](int r) {
                            return formatDay(
                                m_appointments[r].appointmentDate.toLocalTime().date());
                        }),
            fixedColumn(QStringLiteral("Randevu Saati"), 70, 120,
                        [this](int r) { return m_appointments[r].appointmentTime; }),
            fixedColumn(QStringLiteral("Tahmini Süre"), 70, 120,
                        [this](int r) {
                            return QString::number(m_appointments[r].estimatedDuration) +
                                   QStringLiteral(" dk");
                        }),
        };
        for (auto& c : CustomFieldColumn::columnsFor(fields, appointmentColumnFieldSelect(),
                                                     QString(), true, extra))
            columns.push_back(std::move(c));
        m_table->setColumns(std::move(columns));
    }
    m_table->reload(int(m_appointments.size()));
    // The moment moved: the coming-only filter is made again, the page stays.
    applyFilters(false);
    updateDayRow();
    rebuildUpcoming();
}

} // namespace selvano
