#include "screens/pages/service/page1_service_device_management.h"

#include "models/service_status.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "screens/pages/service/service_detail_dialog.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "utils/app_error.h"
#include "utils/date_text.h"
#include "utils/phone.h"
#include "widgets/count_card_row.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/disabled_while_running.h"
#include "widgets/filter_bar.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/record_form.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvano {

namespace {

QList<CountCardDef> statusCards() {
    QList<CountCardDef> cards;
    for (const auto& s : serviceStatuses())
        cards.append({s.key, s.caption, QColor(s.color), s.iconName});
    return cards;
}

} // namespace

QString ServiceDeviceManagement::emptyListText(bool filterSet, bool searchSet) {
    if (filterSet && searchSet)
        return QStringLiteral("Bu filtre ve arama kriterlerine uygun kayıt bulunamadı.");
    if (filterSet)
        return QStringLiteral("Bu filtre kriterlerine uygun kayıt bulunamadı.");
    if (searchSet)
        return QStringLiteral("Arama kriterlerine uygun kayıt bulunamadı.");
    return QStringLiteral("Kayıtlı cihaz yok.");
}

ServiceDeviceManagement::ServiceDeviceManagement(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider) {
    setObjectName(QStringLiteral("ServiceDeviceManagement"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("serviceScroll"), QStringLiteral("serviceContent"),
                       QMargins(24, 24, 24, 24), 24);
    QVBoxLayout* column = body.column;

    m_cards = new CountCardRow(statusCards(), 12, body.content);
    column->addWidget(m_cards);
    column->addWidget(buildIntakeForm());
    column->addWidget(buildListHeader());
    buildTable();
    column->addWidget(m_table);
    connect(this, &ServiceDeviceManagement::detailRequested, this, [this](const QString& id) {
        for (const Device& d : m_provider.devices()) {
            if (d.id == id) {
                ServiceDetailDialog::showFor(
                    m_provider, d, this, [this](const Device& job) { showEditDeviceDialog(job); });
                return;
            }
        }
    });
    column->addStretch(1);

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    redraw();
}

// --- Intake form ------------------------------------------------------------------------------

RecordForm* ServiceDeviceManagement::buildIntakeForm() {
    RecordFormConfig config;
    config.cardName = QStringLiteral("intakeCard");
    config.formName = QStringLiteral("intakeForm");
    config.title = QStringLiteral("Hizmet Kaydı Formu");
    config.titleName = QStringLiteral("intakeTitle");
    config.divider = true;
    config.submitText = QStringLiteral("Hizmet Kaydı Oluştur");
    config.submitName = QStringLiteral("createButton");
    m_form = new RecordForm(config, this);

    auto edit = [](const QString& name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    m_customerName = edit(QStringLiteral("customerNameInput"));
    m_phone = edit(QStringLiteral("phoneInput"));
    installPhoneFilter(m_phone);
    m_repairPrice = edit(QStringLiteral("repairPriceInput"));
    installAmountInput(m_repairPrice);
    m_partPrice = edit(QStringLiteral("partPriceInput"));
    installAmountInput(m_partPrice);
    DateButtonConfig date;
    date.placeholder = QStringLiteral("Tarih seçiniz");
    date.iconAtEnd = true;
    date.format = formatRecordDay;
    m_dateButton = new DateButton(date);
    m_personnel = new QComboBox;
    m_personnel->setObjectName(QStringLiteral("personnelInput"));
    m_issue = new QPlainTextEdit;
    m_issue->setObjectName(QStringLiteral("issueInput"));
    m_issue->setTabChangesFocus(true);
    m_issue->setFixedHeight(m_issue->fontMetrics().lineSpacing() * 3 + 16);

    m_form->addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
                    m_customerNameError = makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"),
                                                         QStringLiteral("customerNameError")));
    m_form->addHalf(QStringLiteral("Telefon *"), m_phone,
                    m_phoneError = makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"),
                                                  QStringLiteral("phoneError")));
    m_form->addHalf(QStringLiteral("Ücret"), m_repairPrice,
                    m_repairPriceError =
                        makeErrorLabel(nullptr, QString(), QStringLiteral("repairPriceError")));
    m_form->addHalf(QStringLiteral("Gider"), m_partPrice,
                    m_partPriceError =
                        makeErrorLabel(nullptr, QString(), QStringLiteral("partPriceError")));
    m_form->addHalf(QStringLiteral("Tarih *"), m_dateButton);
    m_form->addHalf(QStringLiteral("Personel"), m_personnel);
    m_form->addFull(QStringLiteral("Açıklama"), m_issue);
    // The custom fields' block puts its own inputs two a line.
    m_custom = new CustomFormFields(CustomFieldsConfig::serviceIntake());
    m_custom->setObjectName(QStringLiteral("intakeCustomFields"));
    m_form->addFull(m_custom);

    m_createButton = m_form->submitButton();
    connect(m_personnel, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_selectedPersonnel = m_personnel->itemText(index);
    });
    connect(m_createButton, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("Hizmet kaydı eklenemedi: "), [this] { createDevice(); });
    });
    return m_form;
}

void ServiceDeviceManagement::updatePersonnelChoices() {
    QStringList names;
    for (const auto& p : m_provider.personnel())
        if (p.isActive)
            names << p.name;
    QStringList shown;
    for (int i = 0; i < m_personnel->count(); ++i)
        shown << m_personnel->itemText(i);
    if (shown != names) {
        m_personnel->clear();
        m_personnel->addItems(names);
    }
    if (m_selectedPersonnel && !names.contains(*m_selectedPersonnel))
        m_selectedPersonnel.reset(); // the staff member left or is no longer active
    m_personnel->setCurrentIndex(m_selectedPersonnel ? int(names.indexOf(*m_selectedPersonnel))
                                                     : -1);
}

bool ServiceDeviceManagement::validateIntake() {
    // Blanks pass: only an empty text fails.
    RequiredChecks checks(*m_form);
    checks.check(m_customerNameError, m_customerName, !m_customerName->text().isEmpty());
    checks.check(m_phoneError, m_phone, !m_phone->text().isEmpty());
    // The fees may stay empty; a typed one must read as the amount meant.
    checks.number(m_repairPriceError, m_repairPrice, QStringLiteral("Ücret"));
    checks.number(m_partPriceError, m_partPrice, QStringLiteral("Gider"));
    checks.check(*m_custom);
    return checks.done();
}

Device ServiceDeviceManagement::buildNewDevice() const {
    auto customText = [this](const QString& id) {
        return m_custom->hasInput(id) ? m_custom->text(id) : QString();
    };
    Device d;
    d.id = newRecordId();
    d.customerName = m_customerName->text();
    d.phone = normalizePhone(m_phone->text());
    d.address = QString();
    const QString typed = customText(QStringLiteral("deviceType"));
    const QStringList& types = m_provider.sectorSettings().deviceTypes;
    d.deviceType = !typed.isEmpty()   ? typed
                   : !types.isEmpty() ? types.first()
                                      : QStringLiteral("Cihaz");
    d.brand = customText(QStringLiteral("brand"));
    d.model = customText(QStringLiteral("model"));
    d.serialNo = customText(QStringLiteral("serialNo"));
    d.issue = m_issue->toPlainText();
    d.photos = m_photos;
    d.warranty = false;
    d.status = kServiceStatusReceived;
    d.date = QDateTime(*m_dateButton->date(), QTime(0, 0));
    m_custom->writeTo(d.extraFields);
    d.extraFields.setText(QStringLiteral("repairPrice"),
                          storedAmountText(m_repairPrice->text(), QStringLiteral("Ücret")));
    d.extraFields.setText(QStringLiteral("partPrice"),
                          storedAmountText(m_partPrice->text(), QStringLiteral("Gider")));
    if (m_selectedPersonnel)
        d.extraFields.setText(QStringLiteral("personel"), *m_selectedPersonnel);
    return d;
}

void ServiceDeviceManagement::createDevice() {
    if (!m_createButton->isEnabled())
        return;
    if (!validateIntake())
        return;
    if (!m_dateButton->date()) {
        showMessage(this, QStringLiteral("Tarih seçmelisiniz"));
        return;
    }
    const Device device = buildNewDevice();
    // Disabled while the store runs, so a second press cannot store the job twice; a failure
    // leaves every input as typed and is reported by the caller's guard.
    const DisabledWhileRunning running(m_createButton);
    m_provider.addDevice(device);
    showMessage(this, QStringLiteral("Hizmet kaydı eklendi"), QColor(material::kGreen));
    clearIntake();
}

void ServiceDeviceManagement::clearIntake() {
    // Everything is emptied, the name, phone and description too: a stored job leaves an
    // empty form, so a repeated press cannot store the same customer again.
    m_customerNameError->hide();
    m_phoneError->hide();
    m_repairPriceError->hide();
    m_partPriceError->hide();
    m_custom->clearErrors();
    m_dateButton->setDate(std::nullopt);
    m_selectedPersonnel.reset();
    m_photos.clear();
    m_customerName->clear();
    m_phone->clear();
    m_issue->clear();
    m_repairPrice->clear();
    m_partPrice->clear();
    m_custom->clearTexts();
    m_personnel->setCurrentIndex(-1);
    // The next job starts at the form's first input.
    m_form->focusFirstInput();
}

// --- List -------------------------------------------------------------------------------------

QWidget* ServiceDeviceManagement::buildListHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("listHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(
        makeTextLabel(header, QStringLiteral("Hizmet Listesi"), QStringLiteral("listTitle"), 20));
    row->addStretch(1);

    FilterBarConfig config;
    config.searchPlaceholder = QStringLiteral("Müşteri ara...");
    config.searchWidth = 250;
    config.trimQuery = true;
    FilterChoiceDef status;
    status.name = QStringLiteral("status");
    status.iconName = QStringLiteral("flag");
    status.placeholder = QStringLiteral("Durum");
    status.allText = QStringLiteral("Tüm Durumlar");
    for (const auto& s : serviceStatuses())
        status.choices.append({s.label, s.key});
    config.choice = status;
    FilterDayDef day;
    day.button.placeholder = QStringLiteral("Tarihe Göre Filtrele");
    day.button.iconName = QStringLiteral("filter_list");
    day.button.iconSize = 20;
    day.button.flat = true;
    day.button.dateColor = QColor(material::kPurple);
    day.button.placeholderColor = QColor(0xFF757575);
    day.button.format = formatRecordDay;
    config.day = day;
    m_filters = new FilterBar(config, header);
    row->addWidget(m_filters);
    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    return header;
}

void ServiceDeviceManagement::applyFilters() {
    m_table->setSearchAndFilter(m_filters->query(),
                                m_filters->recordFilter([this](int r) { return job(r).status; },
                                                        [this](int r) { return job(r).date; }),
                                m_filters->filtersSet());
}

void ServiceDeviceManagement::buildTable() {
    PagedTableConfig config;
    config.objectName = QStringLiteral("serviceTable");
    config.emptyText = [](bool filterSet, bool searchSet) -> std::optional<QString> {
        return emptyListText(filterSet, searchSet);
    };
    config.writeSearchTexts = [this](int record, SearchTextWriter& out) {
        static const QString repairPrice = QStringLiteral("repairPrice");
        static const QString partPrice = QStringLiteral("partPrice");
        const Device& d = job(record);
        out.add(d.customerName);
        out.add(d.phone);
        out.add(d.issue);
        for (const std::string& key : std::as_const(m_fieldKeys))
            out.add(d.extraFields, key); // a missing value is the empty text
        // The fees as stored and as the program shows them: "1250,50" finds "1250.50".
        for (const QString& key : {repairPrice, partPrice}) {
            const QString stored = d.extraFields.text(key);
            out.add(stored);
            if (const QString shown = shownAmountText(stored); shown != stored)
                out.add(shown);
        }
    };
    // The texts only read the provider's list, which nothing changes during a reload.
    config.searchTextsFromAnyThread = true;
    // The dates as numbers, read once per redraw: a sort of 50,000 jobs compares them about a
    // million times.
    config.before = [this](int a, int b) { return m_moments[size_t(a)] > m_moments[size_t(b)]; };
    m_table = new PagedRecordTable(config, this);
    connect(m_table, &PagedRecordTable::detailRequested, this, [this](int record) {
        if (record >= 0 && record < m_provider.devices().size())
            emit detailRequested(job(record).id);
    });
}

const Device& ServiceDeviceManagement::job(int record) const {
    // The table's rows are record indexes of the list as of the last redraw; the provider
    // notifies right after every change, so they only run ahead of the list for a moment in
    // which nothing is drawn. Should one be asked for then all the same, it reads as empty.
    static const Device none;
    const QList<Device>& jobs = m_provider.devices();
    return record >= 0 && record < jobs.size() ? jobs.at(record) : none;
}

void ServiceDeviceManagement::redraw() {
    // Over every job, whatever the list's filters.
    m_cards->setCounts(CountCardRow::countByKey(statusCards(), int(m_provider.devices().size()),
                                                [this](int i) { return job(i).status; }));

    const QList<FormFieldDefinition>& fields = m_provider.serviceFormSettings().fields;
    const QString signature = fieldListSignature(fields);
    if (signature != m_fieldsSignature || m_table->model()->columnCount() <= 1) {
        m_fieldsSignature = signature;
        m_fields = fields;
        m_fieldKeys.clear();
        for (const auto& f : std::as_const(m_fields))
            m_fieldKeys.push_back(f.id.toStdString());
        m_custom->setFields(m_fields);
        m_form->relayout();
        auto extra = [this](int record) -> const JsonMap& { return job(record).extraFields; };
        std::vector<ColumnDef> columns = {
            fixedColumn(QStringLiteral("Tarih"), 80, 120, // a whole date at the least
                        [this](int r) { return formatRecordDate(job(r).date); }),
            fixedColumn(QStringLiteral("İsim Soyisim"), 90, 180,
                        [this](int r) { return job(r).customerName; }),
            fixedColumn(QStringLiteral("Telefon"), 110, 180,
                        [this](int r) { return job(r).phone; }),
            fixedColumn(QStringLiteral("Açıklama"), 110, 400,
                        [this](int r) { return job(r).issue; }),
        };
        for (auto& c : CustomFieldColumn::columnsFor(m_fields, FieldSelect{}, QStringLiteral("-"),
                                                     false, extra))
            columns.push_back(std::move(c));
        m_table->setColumns(std::move(columns));
    }
    updatePersonnelChoices();
    m_moments.clear();
    m_moments.reserve(size_t(m_provider.devices().size()));
    for (const Device& d : m_provider.devices())
        m_moments.push_back(d.date.toMSecsSinceEpoch());
    m_table->reload(int(m_provider.devices().size()));
}

bool ServiceDeviceManagement::showEditDeviceDialog(const Device& device) {
    return ServiceEditDialog::editDevice(this, m_provider, device,
                                         m_provider.serviceFormSettings().fields);
}

} // namespace selvano
