/*
 * Provides the new-appointment form for either a single appointment or a series of 1 to 20, where
 * each series slot has its own date, time and duration. The constructor builds the mode and
 * payment chips, then the inputs, then wires the save button and starts in single mode with one
 * slot. refresh follows the provider's active personnel and form fields. A save validates the
 * inputs of the shown mode, turns them into an AppointmentDraft and books either one appointment
 * or the whole series in one transaction, then clears the form. The form's selected date, time and
 * duration live in members that the pickers update and that new slots copy.
 */
#include "screens/pages/appointments/appointment_form.h"

#include "models/appointment_fields.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/appointment_booking.h"
#include "utils/date_text.h"
#include "utils/phone.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/disabled_while_running.h"
#include "widgets/flow_layout.h"
#include "widgets/flush_layout.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/record_form.h"
#include "widgets/time_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace selvano {

namespace {

CustomFieldsConfig formFieldsConfig() {
    // The service intake form's inputs; another type takes no slot.
    CustomFieldsConfig c = CustomFieldsConfig::serviceIntake();
    // Intake custom fields with no slot for other input types. The dropdown check counts an empty
    // text as missing, the staff field uses the appointment's staff key, and the fields are laid
    // out in three columns.
    c.otherType = CustomInputKind::Nothing;
    c.requiredMark = false; // the name alone, though required fields are checked
    c.dropdownCheck = CustomFieldsConfig::DropdownCheck::TextEmpty;
    c.staffIdLower = appointment_keys::kStaff;
    c.columns = 3;
    return c;
}

// The picker of the form and of the slots: today to a year ahead.
DateButtonConfig formDateConfig(const QString& objectName) {
    DateButtonConfig c;
    c.objectName = objectName;
    c.iconAtEnd = true;
    c.firstDaysFromToday = 0;
    c.lastDaysFromToday = 365;
    return c;
}

// A checkable chip whose checked state shows in the form's purple. autoDefault is off, so the chip
// never becomes a dialog's default button.
QPushButton* makeChip(const QString& text, const QString& name, QWidget* parent) {
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setAutoDefault(false);
    chip->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 12px; border: 1px solid #BDBDBD;"
                                       " border-radius: 14px; background: white; }"
                                       "QPushButton:checked { background: #E1BEE7; border-color: "
                                       "%1; color: %1; }")
                            .arg(cssColor(QColor(material::kPurple))));
    return chip;
}

QString currentClockText() {
    // The app clock's current time of day as clock text; the form and every new slot start from
    // it.
    return formatClockTime(appClock().now().time());
}

// A duration typed into a form input; none for a text the save would refuse.
std::optional<int> typedDuration(const QString& text) {
    const TypedNumber typed = readTypedNumber(text, appointmentDurationRule());
    return typed.ok() ? std::optional<int>(int(typed.value)) : std::nullopt;
}

} // namespace

// The date starts as now, with its time of day, until a day is picked, which sets midnight. The
// time text starts at the current clock time.
AppointmentForm::AppointmentForm(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_paymentType(kPaymentInAdvance),
      m_selectedDate(appClock().now()), m_selectedTime(currentClockText()) {
    setObjectName(QStringLiteral("appointmentFormBox"));
    auto* layout = flushLayout<QVBoxLayout>(this);

    RecordFormConfig config = RecordFormConfig::largeEntry(QStringLiteral("appointment"),
                                                           QStringLiteral("Yeni Randevu Ekle"),
                                                           QColor(material::kPurple));
    config.columns = 3;
    config.submitName = QStringLiteral("saveButton");
    m_form = new RecordForm(config, this);
    layout->addWidget(m_form);

    // buildChoices creates the chips and the count box, and buildInputs creates m_slotArea and the
    // date, time and duration slots. ensureSlots and setMode use all of them, so both builders
    // must run first.
    buildChoices();
    buildInputs();
    m_saveButton = m_form->submitButton();
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { guardedSilent([this] { save(); }); });
    // One slot is built up front; this also moves the count box to its first item.
    ensureSlots(1);
    setMode(Mode::Single);
    refresh();
}

void AppointmentForm::buildChoices() {
    auto* row = new QWidget(m_form->area());
    row->setObjectName(QStringLiteral("appointmentChoices"));
    // The groups wrap onto a second line on a narrow window rather than squeezing the chips.
    auto* flow = new FlowLayout(row, 24, 8);
    // Each group is a box with its own row, added to the flow as one widget, so the flow wraps
    // whole groups and never separates a chip from its label.
    auto group = [row, flow](const QString& name) {
        auto* box = new QWidget(row);
        box->setObjectName(name);
        auto* line = flushLayout<QHBoxLayout>(box, 8);
        flow->addWidget(box);
        return std::pair{box, line};
    };
    auto [kind, kindLine] = group(QStringLiteral("appointmentKindChoices"));
    kindLine->addWidget(new QLabel(QStringLiteral("Randevu Türü"), kind));
    m_singleChip = makeChip(QStringLiteral("Tek Randevu"), QStringLiteral("singleModeChip"), kind);
    m_seriesChip =
        makeChip(QStringLiteral("Çoklu Randevu"), QStringLiteral("seriesModeChip"), kind);
    kindLine->addWidget(m_singleChip);
    kindLine->addWidget(m_seriesChip);

    QHBoxLayout* series = nullptr;
    std::tie(m_seriesChoices, series) = group(QStringLiteral("seriesPaymentChoices"));
    series->addWidget(new QLabel(QStringLiteral("Ücretlendirme"), m_seriesChoices));
    m_inAdvanceChip =
        makeChip(QStringLiteral("Peşin Ödeme"), QStringLiteral("inAdvanceChip"), m_seriesChoices);
    m_perAppointmentChip = makeChip(QStringLiteral("Her Randevuda Ödeme"),
                                    QStringLiteral("perAppointmentChip"), m_seriesChoices);
    series->addWidget(m_inAdvanceChip);
    series->addWidget(m_perAppointmentChip);
    QHBoxLayout* count = nullptr;
    std::tie(m_seriesCountChoices, count) = group(QStringLiteral("seriesCountChoices"));
    count->addWidget(new QLabel(QStringLiteral("Randevu Sayısı"), m_seriesCountChoices));
    m_count = new QComboBox(m_seriesCountChoices);
    m_count->setObjectName(QStringLiteral("seriesCountInput"));
    // Item i holds the count i, so index + 1 is the count: index 0 is one appointment and index 19
    // is twenty, the same range that ensureSlots clamps to.
    for (int i = 1; i <= 20; ++i)
        m_count->addItem(QString::number(i), i);
    count->addWidget(m_count);
    m_form->addFull(row);

    connect(m_singleChip, &QPushButton::clicked, this, [this] { setMode(Mode::Single); });
    connect(m_seriesChip, &QPushButton::clicked, this, [this] { setMode(Mode::Series); });
    connect(m_inAdvanceChip, &QPushButton::clicked, this,
            [this] { setPaymentType(kPaymentInAdvance); });
    connect(m_perAppointmentChip, &QPushButton::clicked, this,
            [this] { setPaymentType(kPaymentPerAppointment); });
    // activated fires only on a user's choice, not on setCurrentIndex, so ensureSlots moving the
    // index does not call itself again.
    connect(m_count, &QComboBox::activated, this,
            [this](int index) { guardedSilent([this, index] { ensureSlots(index + 1); }); });
    // Applies the starting payment type so that the matching chip shows checked.
    setPaymentType(m_paymentType);
}

void AppointmentForm::buildInputs() {
    // Each requiredError call registers its label in m_requiredErrors. validate reads indices 0 to
    // 3, so the calls below must stay in the order name, phone, fee, cost.
    auto required = [this](const QString& name) { return requiredError(m_requiredErrors, name); };
    m_customerName = makeFormLine(QStringLiteral("customerNameInput"));
    m_phone = makeFormLine(QStringLiteral("phoneInput"), LineKind::Phone);
    m_issue = makeFormLine(QStringLiteral("issueInput"));
    m_dateButton = new DateButton(formDateConfig(QStringLiteral("appointmentDateButton")));
    m_dateButton->setDate(m_selectedDate.date());
    TimeButtonConfig time;
    time.objectName = QStringLiteral("appointmentTimeButton");
    m_timeButton = new TimeButton(time);
    m_timeButton->setTime(m_selectedTime);
    m_durationInput = makeFormLine(QStringLiteral("durationInput"), LineKind::Quantity);
    m_durationInput->setText(QString::number(m_duration));
    m_notes = makeFormText(QStringLiteral("notesInput"));
    m_address = makeFormText(QStringLiteral("addressInput"));
    m_fee = makeFormLine(QStringLiteral("feeInput"), LineKind::Amount);
    m_partPrice = makeFormLine(QStringLiteral("partPriceInput"), LineKind::Amount);

    m_form->addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
                    required(QStringLiteral("customerNameError")));
    m_form->addHalf(QStringLiteral("Telefon *"), m_phone, required(QStringLiteral("phoneError")));
    m_form->addHalf(QStringLiteral("İşlem"), m_issue);
    // The date, time and duration rows are kept so setMode can hide them in series mode, where
    // each slot card has its own.
    m_dateSlot = m_form->addHalf(QStringLiteral("Randevu Tarihi *"), m_dateButton);
    m_timeSlot = m_form->addHalf(QStringLiteral("Randevu Saati *"), m_timeButton);
    m_durationSlot = m_form->addHalf(
        QStringLiteral("Tahmini Süre (dakika)"), m_durationInput,
        m_durationError = makeErrorLabel(nullptr, QString(), QStringLiteral("durationError")));
    m_form->addFull(QStringLiteral("Açıklama"), m_notes);
    m_form->addFull(QStringLiteral("Adres (Opsiyonel)"), m_address);
    m_form->addHalf(QStringLiteral("Ücret *"), m_fee, required(QStringLiteral("feeError")));
    m_form->addHalf(QStringLiteral("Gider *"), m_partPrice,
                    required(QStringLiteral("partPriceError")));
    m_custom = new CustomFormFields(formFieldsConfig());
    m_custom->setObjectName(QStringLiteral("appointmentCustomFields"));
    m_form->addFull(m_custom);

    // Holds the series slot cards, one under another; it is shown only in series mode.
    m_slotArea = new QWidget;
    m_slotArea->setObjectName(QStringLiteral("seriesSlots"));
    m_slotColumn = new QVBoxLayout(m_slotArea);
    m_slotColumn->setContentsMargins(0, 0, 0, 0);
    m_slotColumn->setSpacing(12);
    m_form->addFull(m_slotArea);

    connect(m_dateButton, &DateButton::datePicked, this,
            [this](const QDate& day) { m_selectedDate = QDateTime(day, QTime(0, 0)); });
    connect(m_timeButton, &TimeButton::timePicked, this,
            [this](const QString& picked) { m_selectedTime = picked; });
    connect(m_durationInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        // New slots start with the last duration that reads; the save reads the input itself.
        if (const auto typed = typedDuration(text))
            m_duration = *typed;
    });
}

// Staff names are passed on every call. The fields are replaced, and the form laid out again, only
// when the field list signature differs from the last one set, so an unchanged list is not set
// again.
void AppointmentForm::refresh() {
    const QList<FormFieldDefinition> fields =
        appointmentFormFields(m_provider.appointmentFormSettings().fields);
    QStringList staff;
    for (const auto& p : m_provider.personnel())
        if (p.isActive)
            staff << p.name;
    m_custom->setStaffNames(staff);
    const QString signature = fieldListSignature(fields);
    if (signature != m_fieldsSignature) {
        m_fieldsSignature = signature;
        m_custom->setFields(fields);
        m_form->relayout();
    }
}

// Single mode shows the form's own date, time and duration. Series mode hides them and shows the
// payment, count and slot cards, first making the slots match the count box. Both modes then lay
// the form out again for the new visibility.
void AppointmentForm::setMode(Mode mode) {
    m_mode = mode;
    m_singleChip->setChecked(mode == Mode::Single);
    m_seriesChip->setChecked(mode == Mode::Series);
    const bool series = mode == Mode::Series;
    m_seriesChoices->setVisible(series);
    m_seriesCountChoices->setVisible(series);
    m_dateSlot->setVisible(!series);
    m_timeSlot->setVisible(!series);
    m_durationSlot->setVisible(!series);
    m_slotArea->setVisible(series);
    if (series)
        ensureSlots(m_count->currentIndex() + 1);
    m_form->relayout();
}

// Stores the type and checks only the chip that matches it; any other value leaves both chips
// unchecked.
void AppointmentForm::setPaymentType(const QString& type) {
    m_paymentType = type;
    m_inAdvanceChip->setChecked(type == kPaymentInAdvance);
    m_perAppointmentChip->setChecked(type == kPaymentPerAppointment);
}

void AppointmentForm::addSlot() {
    // For example, with 90 minutes last read from the form, a slot added at 14:05 starts with the
    // form's day, 14:05 and 90 minutes.
    Slot s;
    // A new slot takes the form's date and duration, but the time of day now.
    s.date = m_selectedDate;
    s.time = currentClockText();
    s.duration = m_duration;
    // index is the slot's position in m_slots and is captured by the handlers below; the suffix
    // numbers the names and the title from 1.
    const int index = int(m_slots.size());
    const QString suffix = QString::number(index + 1);
    auto* card = new QFrame(m_slotArea);
    card->setObjectName(QStringLiteral("seriesSlot_") + suffix);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #E0E0E0; border-radius: "
                                       "8px; background: #FAFAFA; }")
                            .arg(card->objectName()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(makeTextLabel(card, QStringLiteral("Randevu ") + suffix,
                                    QStringLiteral("seriesSlotTitle"), 0, true));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    s.dateButton = new DateButton(formDateConfig(QStringLiteral("seriesDateButton_") + suffix));
    s.dateButton->setDate(s.date.date());
    TimeButtonConfig time;
    time.objectName = QStringLiteral("seriesTimeButton_") + suffix;
    s.timeButton = new TimeButton(time);
    s.timeButton->setTime(s.time);
    s.durationInput =
        makeFormLine(QStringLiteral("seriesDurationInput_") + suffix, LineKind::Quantity);
    s.durationInput->setText(QString::number(s.duration));
    s.durationError = makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"),
                                     QStringLiteral("seriesDurationError_") + suffix);
    row->addWidget(labelledSlot(card, QStringLiteral("Tarih *"), s.dateButton), 1);
    row->addWidget(labelledSlot(card, QStringLiteral("Saat *"), s.timeButton), 1);
    row->addWidget(labelledSlot(card, QStringLiteral("Randevu Süresi (dakika) *"), s.durationInput,
                                s.durationError),
                   1);
    column->addLayout(row);
    s.card = card;
    m_slotColumn->addWidget(card);

    // The index check keeps a signal from writing past the end of m_slots once slots have been
    // removed from it.
    connect(s.dateButton, &DateButton::datePicked, this, [this, index](const QDate& day) {
        if (index < m_slots.size())
            m_slots[index].date = QDateTime(day, QTime(0, 0));
    });
    connect(s.timeButton, &TimeButton::timePicked, this, [this, index](const QString& picked) {
        if (index < m_slots.size())
            m_slots[index].time = picked;
    });
    // Only a duration that reads is stored in the slot; a refused text keeps the slot's previous
    // duration until validate reports it.
    connect(s.durationInput, &QLineEdit::textEdited, this, [this, index](const QString& text) {
        if (const auto typed = typedDuration(text); typed && index < m_slots.size())
            m_slots[index].duration = *typed;
    });
    // The copy stored in m_slots holds the same widget pointers as s.
    m_slots << s;
}

void AppointmentForm::ensureSlots(int count) {
    // The count is clamped, so 0 gives 1 and 25 gives 20. Slots are added at the end or deleted
    // from the end, so the slots that remain keep their values; for example, 5 slots and a count
    // of 3 deletes slots 5 and 4.
    count = std::clamp(count, 1, 20);
    while (m_slots.size() < count)
        addSlot();
    while (m_slots.size() > count)
        delete m_slots.takeLast().card;
    // Moves the count box to match, which matters when the count was clamped or the call did not
    // come from the box.
    if (m_count->currentIndex() != count - 1)
        m_count->setCurrentIndex(count - 1);
}

// Deleting every slot and building the same number again gives each new slot the current defaults:
// the form's date, the time now and m_duration.
void AppointmentForm::resetSlots() {
    const int count = int(m_slots.size());
    while (!m_slots.isEmpty())
        delete m_slots.takeLast().card;
    ensureSlots(count);
}

bool AppointmentForm::validate() {
    // Every check below runs, and checks.done gives the combined result at the end.
    RequiredChecks checks(*m_form);
    // Blanks count as typed text.
    checks.check(m_requiredErrors[0], m_customerName, !m_customerName->text().isEmpty());
    checks.check(m_requiredErrors[1], m_phone, !m_phone->text().isEmpty());
    const QString required = QStringLiteral("Zorunlu alan");
    // Fee and cost have no rule of their own, but an empty input shows the required text.
    checks.number(m_requiredErrors[2], m_fee, QStringLiteral("Ücret"), {}, required);
    checks.number(m_requiredErrors[3], m_partPrice, QStringLiteral("Gider"), {}, required);
    checks.check(*m_custom);
    // The durations of the mode shown: each read as typed, or refused under its input.
    if (m_mode == Mode::Single) {
        const TypedNumber minutes = checks.number(m_durationError, m_durationInput, kDurationWhat,
                                                  appointmentDurationRule(), required);
        if (minutes.ok())
            m_duration = int(minutes.value);
    }
    // Only a typed duration that is refused names its slot in the message; an empty one shows only
    // its own error text. For example, refused texts in slots 2 and 4 give "Randevu 2 için süre
    // giriniz".
    int firstRefusedSlot = 0; // from 1; 0: none
    // The mode is part of the loop condition, so in single mode no slot is read.
    for (qsizetype j = 0; m_mode == Mode::Series && j < m_slots.size(); ++j) {
        Slot& s = m_slots[j];
        const TypedNumber minutes = checks.number(s.durationError, s.durationInput, kDurationWhat,
                                                  appointmentDurationRule(), required);
        if (minutes.ok())
            s.duration = int(minutes.value);
        else if (firstRefusedSlot == 0 && minutes.problem != NumberProblem::Empty)
            firstRefusedSlot = int(j) + 1;
    }
    if (firstRefusedSlot > 0)
        showMessage(this, QStringLiteral("Randevu ") + QString::number(firstRefusedSlot) +
                              QStringLiteral(" için süre giriniz"));
    return checks.done();
}

void AppointmentForm::save() {
    // Returns at once while the button is disabled, so a call during a running save books nothing.
    if (!m_saveButton->isEnabled())
        return;
    if (!validate())
        return;
    // Disabled while the store runs: a second press would book the same appointments again.
    const DisabledWhileRunning running(m_saveButton);
    if (m_mode == Mode::Single)
        saveSingle();
    else
        saveSeries();
}

namespace {

AppointmentDraft draftOf(const CustomFormFields& custom, const QString& name, const QString& phone,
                         const QString& issue, const QString& notes, const QString& address,
                         const QString& fee, const QString& partPrice, const QString& payment) {
    AppointmentDraft d;
    d.customerName = name;
    // The phone is normalized and the fee and cost go through storedAmountText before the draft is
    // built; custom values are written into the draft's own map.
    d.phone = normalizePhone(phone);
    d.issue = issue;
    d.notes = notes;
    d.address = address;
    // Checked by the save's validation; stored in the form every reader takes.
    d.fee = storedAmountText(fee, QStringLiteral("Ücret"));
    d.partPrice = storedAmountText(partPrice, QStringLiteral("Gider"));
    d.paymentType = payment;
    custom.writeTo(d.customValues);
    return d;
}

} // namespace

void AppointmentForm::saveSingle() {
    const AppointmentDraft draft = draftOf(
        *m_custom, m_customerName->text(), m_phone->text(), m_issue->text(), m_notes->toPlainText(),
        m_address->toPlainText(), m_fee->text(), m_partPrice->text(), m_paymentType);
    // One clock reading gives both the appointment's id, as epoch milliseconds in text, and the
    // time value passed with it.
    const QDateTime now = appClock().now();
    const Appointment a = bookedAppointment(draft, {m_selectedDate, m_selectedTime, m_duration},
                                            QString::number(now.toMSecsSinceEpoch()), now);
    // alive becomes null if the form is destroyed during the provider call; the message and the
    // clearing are then skipped.
    QPointer<AppointmentForm> alive(this);
    // On failure the function returns before clearAfterSave, so the inputs keep what was typed.
    if (!guardedOk(this, QStringLiteral("Randevu eklenirken hata oluştu: "),
                   [&] { m_provider.addAppointment(a); }))
        return;
    if (!alive)
        return;
    showMessage(this, QStringLiteral("Randevu eklendi"));
    clearAfterSave();
}

void AppointmentForm::saveSeries() {
    // The slots are matched to the count box before the plan is read, so the plan has one entry
    // per counted slot.
    ensureSlots(m_count->currentIndex() + 1);
    // One clock reading gives the group id that every appointment of the series shares.
    // bookedSeries gets the clock as a function rather than a single value.
    const QString groupId = QString::number(appClock().now().toMSecsSinceEpoch());
    QList<BookedSlot> plan;
    for (int j = 0; j < m_slots.size(); ++j) {
        const Slot& s = m_slots[j];
        plan.append({s.date, s.time, s.duration}); // the duration read by the validation
    }
    const AppointmentDraft draft = draftOf(
        *m_custom, m_customerName->text(), m_phone->text(), m_issue->text(), m_notes->toPlainText(),
        m_address->toPlainText(), m_fee->text(), m_partPrice->text(), m_paymentType);
    const QList<Appointment> series =
        bookedSeries(draft, plan, groupId, [] { return appClock().now(); });
    QPointer<AppointmentForm> alive(this);
    // All of the series or none of it, so "Kaydet" again cannot book a part of it twice.
    if (!guardedOk(this, QStringLiteral("Randevular eklenirken hata oluştu: "), [&] {
            m_provider.runInTransaction("Error adding appointment series: ",
                                        [&series](AppProvider::Batch& batch) {
                                            for (const Appointment& a : series)
                                                batch.addAppointment(a);
                                        });
        }))
        return;
    if (!alive)
        return;
    // The message counts the appointments that bookedSeries returned.
    showMessage(this, QString::number(series.size()) + QStringLiteral(" randevu eklendi"));
    clearAfterSave();
}

void AppointmentForm::clearAfterSave() {
    // Hides every error, resets the date and time to now and the duration to 60, and empties the
    // texts. The mode, the payment type and the count are kept.
    for (QLabel* e : std::as_const(m_requiredErrors))
        e->hide();
    m_durationError->hide();
    m_custom->clearErrors();
    m_selectedDate = appClock().now();
    m_selectedTime = currentClockText();
    m_duration = 60;
    m_dateButton->setDate(m_selectedDate.date());
    m_timeButton->setTime(m_selectedTime);
    m_durationInput->setText(QString::number(m_duration));
    m_customerName->clear();
    m_phone->clear();
    m_issue->clear();
    m_notes->clear();
    m_address->clear();
    m_fee->clear();
    m_partPrice->clear();
    m_custom->clearTexts();
    // The slots start again from the new defaults; the count stays.
    resetSlots();
    m_form->relayout();
    // The next booking starts at the form's first input, not in the list's search.
    m_form->focusFirstInput();
}

} // namespace selvano
