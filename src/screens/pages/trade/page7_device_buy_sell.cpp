#include "screens/pages/trade/page7_device_buy_sell.h"

#include "screens/pages/trade/device_trade_detail_dialog.h"

#include "models/device_trade.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/click_to_chat.h"
#include "services/message_templates.h"
#include "services/trade_receipt.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "utils/phone.h"
#include "widgets/chat_message.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/disabled_while_running.h"
#include "widgets/filter_bar.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/paged_record_table.h"
#include "widgets/photo_list_editor.h"
#include "widgets/print_then_share.h"
#include "widgets/record_form.h"
#include "widgets/summary_card_row.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace selvano {

namespace {

const QString kPurchases = QStringLiteral("purchases");
const QString kSales = QStringLiteral("sales");
const QString kProfit = QStringLiteral("profit");

const QColor kPurple = QColor(material::kPurple);
const QColor kBlue = QColor(material::kBlue);
const QColor kGreen = QColor(material::kGreen);
const QColor kRed = QColor(material::kRed);
const QColor kGrey = QColor(material::kGrey);

CustomFieldsConfig formFieldsConfig() {
    CustomFieldsConfig c;
    c.mode = CustomFieldsConfig::Mode::AddForm;
    c.select = deviceTradeFieldSelect();
    c.inputs = {{QStringLiteral("text"), CustomInputKind::Text},
                {QStringLiteral("number"), CustomInputKind::Number},
                {QStringLiteral("date"), CustomInputKind::DatePicker},
                {QStringLiteral("dropdown"), CustomInputKind::Dropdown}};
    c.otherType = CustomInputKind::Nothing;
    c.requiredText = QStringLiteral("Gerekli");
    c.firstDate = QDate(2000, 1, 1);
    c.lastDate = QDate(2100, 1, 1);
    return c;
}

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.spacing = 16;
    c.searchPlaceholder = QStringLiteral("Müşteri adı, telefon, TC kimlik no ile ara...");
    c.searchIconColor = kGrey;
    c.searchClear = false;
    FilterChoiceDef type;
    type.name = QStringLiteral("type");
    type.iconName = QStringLiteral("swap_horiz");
    type.width = 180;
    type.placeholder = QStringLiteral("İşlem Türü");
    type.allText = QStringLiteral("Tüm İşlemler");
    type.showAllWhenNone = true;
    for (const QString& key : {kTradePurchase, kTradeSale})
        type.choices.append({tradeDealName(key), key});
    c.choice = type;
    FilterRangeDef range;
    range.button.placeholder = QStringLiteral("Seçiniz");
    range.button.iconAtEnd = true;
    range.button.flat = true;
    range.button.dateColor = QColor(Qt::black);
    range.button.placeholderColor = kGrey;
    range.button.lastIsToday = true;
    c.range = range;
    FilterClearAllDef clear;
    clear.toolTip = QStringLiteral("Filtreleri Temizle");
    c.clearAll = clear; // the search too
    return c;
}

// The message and receipt texts of each type, in that order.
QList<PageTemplateText> templateTexts() {
    QList<PageTemplateText> texts;
    for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt})
        texts.append({kind, [kind](const QString& type) {
                          return MessageTemplates::deviceTransaction().key(kind, type);
                      }});
    return texts;
}

} // namespace

DeviceBuySell::Totals DeviceBuySell::totalsOf(const QList<DeviceTransaction>& transactions) {
    Totals t;
    for (const auto& tr : transactions) {
        // A price that cannot be read (1e308, restored) shows as such and counts nowhere.
        if (!isReadableAmount(tr.price))
            continue;
        if (tr.type == kTradePurchase) {
            ++t.purchases;
            t.purchaseSum += tr.price;
        } else if (tr.type == kTradeSale) {
            ++t.sales;
            t.saleSum += tr.price;
        }
    }
    return t;
}

RecordPageConfig DeviceBuySell::pageSettings(DeviceBuySell* page) {
    RecordPageConfig c;
    c.objectName = QStringLiteral("DeviceBuySell");
    c.scrollName = QStringLiteral("tradeScroll");
    c.contentName = QStringLiteral("tradeContent");
    c.spacing = 32;
    c.listCardName = QStringLiteral("transactionListCard");
    c.listSpacing = 12;
    c.listTitle = QStringLiteral("İşlem Listesi");
    c.listTitleColor = kBlue;
    c.filters = filterConfig();
    c.templateTexts = templateTexts();
    c.templateStatuses = {kTradePurchase, kTradeSale};
    c.templateLoadLog = QStringLiteral("Error loading transaction templates: ");

    PagedTableConfig& t = c.table;
    t.objectName = QStringLiteral("transactionTable");
    t.headerBold = true;
    t.pager.accent = kBlue;
    t.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz işlem yok.");
    };
    t.searchTexts = [page](int record) {
        const DeviceTransaction& tr = page->m_records[record];
        return QStringList{tr.customerName, tr.notes.value_or(QString())};
    };
    t.searchTextsAsStored = [page](int record) {
        const DeviceTransaction& tr = page->m_records[record];
        return QStringList{tr.customerPhone, tr.customerTc};
    };
    t.before = [page](int a, int b) { return page->m_records[a].date > page->m_records[b].date; };
    return c;
}

DeviceBuySell::DeviceBuySell(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::deviceTransactions, pageSettings(this), parent),
      m_selectedDate(appClock().now()) {
    addPart(buildSummary());
    addPart(buildForm());
    finish();
    connect(templates(), &PageTemplateMap::loaded, this, &DeviceBuySell::templatesReady);
}

TransactionTemplateTexts DeviceBuySell::transactionTemplates(const QString& type) const {
    return {templates()->text(type, 0), templates()->text(type, 1)};
}

bool DeviceBuySell::templatesLoaded() const {
    return templates()->isLoaded();
}

// --- Totals --------------------------------------------------------------------------------------

QWidget* DeviceBuySell::buildSummary() {
    m_totals = new SummaryCardRow(
        {{kPurchases, QStringLiteral("Toplam Alış"), kBlue, QStringLiteral("shopping_cart")},
         {kSales, QStringLiteral("Toplam Satış"), kGreen, QStringLiteral("shopping_bag")},
         {kProfit, QStringLiteral("Kar/Zarar"), kRed, QStringLiteral("trending_up"), false, true}},
        {}, this);
    m_totals->setObjectName(QStringLiteral("tradeSummary"));
    return m_totals;
}

void DeviceBuySell::refreshParts() {
    // Over every transaction, whatever the list's search and filters.
    const Totals totals = totalsOf(m_records);
    m_totals->setCount(kPurchases, totals.purchases);
    m_totals->setAmount(kPurchases, AppUtils::formatCurrency(totals.purchaseSum));
    m_totals->setCount(kSales, totals.sales);
    m_totals->setAmount(kSales, AppUtils::formatCurrency(totals.saleSum));
    m_totals->setAmount(kProfit, AppUtils::formatCurrency(totals.profit()),
                        totals.saleSum > totals.purchaseSum ? kGreen : kRed);
}

// --- Entry form ----------------------------------------------------------------------------------

QWidget* DeviceBuySell::buildForm() {
    RecordFormConfig config;
    config.cardName = QStringLiteral("tradeFormCard");
    config.formName = QStringLiteral("tradeForm");
    config.spacing = 16;
    config.title = QStringLiteral("Alım Satım Kaydı");
    config.titleName = QStringLiteral("tradeFormTitle");
    config.titlePointSize = 20;
    config.titleColor = kPurple;
    config.submitText = QStringLiteral("Kaydet");
    config.submitName = QStringLiteral("saveButton");
    config.submitIcon = QStringLiteral("save");
    config.submitMinSize = QSize(160, 50);
    m_form = new RecordForm(config, this);

    m_saleSegment = new QPushButton(tradeFormName(kTradeSale), m_form->card());
    m_saleSegment->setObjectName(QStringLiteral("typeSegment_satis"));
    m_purchaseSegment = new QPushButton(tradeFormName(kTradePurchase), m_form->card());
    m_purchaseSegment->setObjectName(QStringLiteral("typeSegment_alis"));
    // The application's button rule draws checked and unchecked alike: the chosen type is
    // filled.
    const QString segmentCss =
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                       "border-radius: 18px; padding: 8px 20px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:checked { background: %1; color: white; font-weight: bold; }")
            .arg(cssColor(kPurple), cssColor(withAlpha(kPurple, 0.08)));
    for (QPushButton* b : {m_saleSegment, m_purchaseSegment}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
        b->setStyleSheet(segmentCss);
        m_form->headerRow()->addWidget(b);
    }

    auto makeEdit = [](const QString& name) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    auto required = [this](const QString& name) {
        QLabel* e = makeErrorLabel(nullptr, QStringLiteral("Gerekli"), name);
        m_requiredErrors << e;
        return e;
    };
    m_customerName = makeEdit(QStringLiteral("customerNameInput"));
    m_phone = makeEdit(QStringLiteral("phoneInput"));
    installPhoneFilter(m_phone);
    m_address = makeEdit(QStringLiteral("addressInput"));
    m_tc = makeEdit(QStringLiteral("tcInput"));
    installDigitsFilter(m_tc);
    m_condition = new QComboBox;
    m_condition->setObjectName(QStringLiteral("conditionInput"));
    m_condition->addItems(deviceTradePhysicalConditions());
    m_condition->setCurrentIndex(-1);
    DateButtonConfig date;
    date.iconAtEnd = true;
    date.lastIsToday = true;
    m_dateButton = new DateButton(date);
    m_dateButton->setDate(m_selectedDate.date());
    m_sellPrice = makeEdit(QStringLiteral("sellPriceInput"));
    installAmountInput(m_sellPrice);
    m_buyPrice = makeEdit(QStringLiteral("buyPriceInput"));
    installAmountInput(m_buyPrice);
    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("notesInput"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);

    PhotoListConfig photos;
    photos.objectName = QStringLiteral("photoPicker");
    photos.caption = QStringLiteral("Fotoğraflar * (En az 2 adet)");
    photos.removeName = QStringLiteral("photoRemove_");
    photos.pathToolTips = true;
    photos.copy = [this](const QString& source) { return m_provider.saveImageFile(source); };
    // The editor goes after this page's members: it holds the provider itself.
    photos.discard = [&provider = m_provider](const QString& path) {
        provider.discardUnsavedFile(path);
    };
    photos.addedMessage = [](int count) {
        return QString::number(count) + QStringLiteral(" fotoğraf kaydedildi");
    };
    photos.failurePrefix = QStringLiteral("Fotoğraf seçilirken hata oluştu: ");
    m_photos = new PhotoListEditor(photos);

    m_form->addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
                    required(QStringLiteral("customerNameError")));
    m_form->addHalf(QStringLiteral("Telefon Numarası *"), m_phone,
                    required(QStringLiteral("phoneError")));
    m_form->addHalf(QStringLiteral("Adres *"), m_address, required(QStringLiteral("addressError")));
    m_form->addHalf(QStringLiteral("T.C. Kimlik No *"), m_tc, required(QStringLiteral("tcError")));
    m_form->addFull(m_photos);
    m_form->addHalf(QStringLiteral("Fiziksel Durum *"), m_condition,
                    required(QStringLiteral("conditionError")));
    m_form->addHalf(QStringLiteral("Tarih *"), m_dateButton);
    m_sellPriceSlot = m_form->addHalf(QStringLiteral("Satış Fiyatı (TL) *"), m_sellPrice,
                                      required(QStringLiteral("sellPriceError")));
    m_form->addHalf(QStringLiteral("Alış Fiyatı (TL) *"), m_buyPrice,
                    required(QStringLiteral("buyPriceError")));
    m_custom = new CustomFormFields(formFieldsConfig());
    m_custom->setObjectName(QStringLiteral("tradeCustomFields"));
    m_form->addFull(m_custom);
    m_form->addFull(QStringLiteral("Notlar (Opsiyonel)"), m_notes);

    m_saveButton = m_form->submitButton();
    connect(m_saleSegment, &QPushButton::clicked, this, [this] { setTransactionType(kTradeSale); });
    connect(m_purchaseSegment, &QPushButton::clicked, this,
            [this] { setTransactionType(kTradePurchase); });
    connect(m_condition, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_physicalCondition = m_condition->itemText(index);
    });
    connect(m_dateButton, &DateButton::datePicked, this,
            [this](const QDate& day) { m_selectedDate = QDateTime(day, QTime(0, 0)); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("İşlem kaydedilirken hata oluştu: "), [this] { save(); });
    });
    setTransactionType(m_transactionType);
    return m_form;
}

void DeviceBuySell::setTransactionType(const QString& type) {
    m_transactionType = type;
    m_saleSegment->setChecked(type == kTradeSale);
    m_purchaseSegment->setChecked(type == kTradePurchase);
    // Both types share the purchase price, so it survives a switch; the sale price only hides.
    m_sellPriceSlot->setVisible(m_transactionType == kTradeSale);
    m_form->area()->updateGeometry();
}

bool DeviceBuySell::validateForm() {
    RequiredChecks checks(*m_form);
    checks.check(m_requiredErrors[0], m_customerName, !m_customerName->text().isEmpty());
    checks.check(m_requiredErrors[1], m_phone, !m_phone->text().isEmpty());
    checks.check(m_requiredErrors[2], m_address, !m_address->text().isEmpty());
    checks.check(m_requiredErrors[3], m_tc, !m_tc->text().isEmpty());
    checks.check(m_requiredErrors[4], m_condition, m_physicalCondition.has_value());
    // Each price read as meant, or refused under its input; the sale price only for a sale.
    const QString required = QStringLiteral("Gerekli");
    if (m_transactionType == kTradeSale)
        checks.number(m_requiredErrors[5], m_sellPrice, QStringLiteral("Satış Fiyatı"), {},
                      required);
    else
        checks.check(m_requiredErrors[5], m_sellPrice, true);
    checks.number(m_requiredErrors[6], m_buyPrice, QStringLiteral("Alış Fiyatı"), {}, required);
    checks.check(*m_custom);
    return checks.done();
}

DeviceTransaction DeviceBuySell::buildTransaction() const {
    DeviceTransaction t;
    t.id = newRecordId();
    t.type = m_transactionType;
    JsonMap extra;
    m_custom->writeTo(extra);
    // Checked by the validation; kept in the form every reader takes ("1250.50").
    if (m_transactionType == kTradeSale && !m_buyPrice->text().isEmpty())
        extra.setText(QStringLiteral("buyPrice"),
                      storedAmountText(m_buyPrice->text(), QStringLiteral("Alış Fiyatı")));
    // The record fields a custom field of that id fills, when the form shows one.
    auto customText = [&extra](const QString& id) -> std::optional<QString> {
        return extra.contains(id) ? std::optional<QString>(extra.text(id)) : std::nullopt;
    };
    t.price = m_transactionType == kTradePurchase
                  ? requireAmount(m_buyPrice->text(), QStringLiteral("Alış Fiyatı"))
                  : requireAmount(m_sellPrice->text(), QStringLiteral("Satış Fiyatı"));
    t.deviceType = customText(QStringLiteral("device_type")).value_or(QString());
    t.serialNo = customText(QStringLiteral("imei_serial")).value_or(QString());
    t.physicalCondition = m_physicalCondition.value_or(QString());
    t.faultDescription = customText(QStringLiteral("fault_description"));
    t.notes = m_notes->toPlainText();
    t.photos = m_photos->photos();
    t.customerName = m_customerName->text();
    t.customerTc = m_tc->text();
    t.customerAddress = m_address->text();
    t.customerPhone = normalizePhone(m_phone->text());
    t.date = m_selectedDate;
    t.extraFields = extra;
    return t;
}

void DeviceBuySell::save() {
    if (!m_saveButton->isEnabled())
        return;
    const bool valid = validateForm();
    if (m_photos->photos().size() < 2) {
        showMessage(this, QStringLiteral("En az 2 fotoğraf eklemelisiniz."));
        return;
    }
    if (!valid)
        return;
    const DeviceTransaction transaction = buildTransaction();
    // Disabled while the store runs: a second press must not store a second transaction over
    // the same photo files, which the first one's deletion would then take away.
    const DisabledWhileRunning running(m_saveButton);
    // A failure leaves the form as the user filled it; the caller's guard shows the error.
    m_provider.addDeviceTransaction(transaction);
    showMessage(this, QStringLiteral("İşlem kaydedildi"));
    QPointer<DeviceBuySell> alive(this);
    const QString type = transaction.type;
    QTimer::singleShot(MessageBar::kDefaultDurationMs, this, [alive, type] {
        if (alive)
            showMessage(alive, QStringLiteral("İşlem eklendi (") + type + QStringLiteral(")"));
    });
    resetForm();
}

void DeviceBuySell::resetForm() {
    // A stored transaction leaves an empty form, so pressing again cannot store the same
    // customer and photos twice; the date stays as chosen.
    for (QLabel* e : m_requiredErrors)
        e->hide();
    m_custom->clearErrors();
    m_physicalCondition.reset();
    m_condition->setCurrentIndex(-1);
    m_photos->setPhotos({});
    m_customerName->clear();
    m_phone->clear();
    m_address->clear();
    m_tc->clear();
    m_notes->clear();
    m_buyPrice->clear();
    m_sellPrice->clear();
    m_custom->clearTexts();
    setTransactionType(kTradeSale);
    // The next transaction starts at the form's first input, not in the list's search.
    m_form->focusFirstInput();
}

// --- List ----------------------------------------------------------------------------------------

QList<FormFieldDefinition> DeviceBuySell::columnFields() const {
    return m_provider.deviceTransactionFormSettings().fields;
}

std::vector<ColumnDef> DeviceBuySell::columns(const QList<FormFieldDefinition>& fields) {
    // The form's custom inputs follow the same fields as the columns.
    m_custom->setFields(fields);
    m_form->relayout();
    auto extra = [this](int record) -> const JsonMap& { return m_records[record].extraFields; };
    ColumnDef price = fixedColumn(QStringLiteral("Fiyat"), 70, 150, [this](int r) {
        return AppUtils::formatStoredCurrency(m_records[r].price);
    });
    price.style = [this](int r) {
        return CellStyle{m_records[r].type == kTradeSale ? kGreen : kRed, true};
    };
    std::vector<ColumnDef> columns = {
        fixedColumn(QStringLiteral("Ad Soyad"), 90, 180,
                    [this](int r) { return m_records[r].customerName; }),
        fixedColumn(QStringLiteral("Telefon"), 110, 180,
                    [this](int r) { return m_records[r].customerPhone; }),
        price,
        fixedColumn(QStringLiteral("Fiziksel Durum"), 80, 180,
                    [this](int r) { return m_records[r].physicalCondition; }),
        fixedColumn(QStringLiteral("Notlar"), 80, 250,
                    [this](int r) { return m_records[r].notes.value_or(QString()); }),
    };
    for (auto& c : CustomFieldColumn::columnsFor(fields, deviceTradeColumnFieldSelect(), QString(),
                                                 true, extra))
        columns.push_back(std::move(c));
    return columns;
}

void DeviceBuySell::applyFilters() {
    // The query is lower-cased but not trimmed; the range counts whole local days.
    RecordPageOf::applyFilters();
    updateCount();
}

void DeviceBuySell::updateCount() {
    listCount()->setText(QString::number(table()->matches().size()) + QStringLiteral(" işlem"));
}

// --- Detail dialog, templates, messages and receipts ---------------------------------------------

void DeviceBuySell::openDetail(const DeviceTransaction& transaction) {
    DetailActions<DeviceTransaction> actions;
    actions.message = [this](const DeviceTransaction& shown) { sendTransactionWhatsApp(shown); };
    actions.print = [this](const DeviceTransaction& shown) {
        printDeviceTransactionReceipt(shown);
    };
    actions.templateDialog = [this](QWidget* over, const DeviceTransaction& shown) {
        showTemplateEditor(over, shown);
    };
    actions = whilePageLives(std::move(actions));
    DeviceTradeDetailDialog::showFor(
        this, m_provider, transaction,
        {std::move(actions.message), std::move(actions.print), std::move(actions.templateDialog)});
}

void DeviceBuySell::sendTransactionWhatsApp(const DeviceTransaction& transaction) {
    sendChatMessage(this, ClickToChat::canOpenFirst(), transaction.customerPhone, [&] {
        return deviceTransactionTokenTable().fill(
            transactionTemplates(transaction.type).whatsapp, transaction,
            m_provider.deviceTransactionFormSettings().fields);
    });
}

void DeviceBuySell::printDeviceTransactionReceipt(const DeviceTransaction& transaction) {
    outputDocument(this,
                   {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing receipt: "),
                    DocumentOutput::PrintThenShare},
                   documentFileName(QStringLiteral("cihaz_fis_"), transaction.id), [&] {
                       return buildDeviceTransactionReceipt(
                           m_provider.companyInfo(), transactionTemplates(transaction.type).receipt,
                           transaction, m_provider.deviceTransactionFormSettings().fields);
                   });
}

void DeviceBuySell::showTemplateEditor(QWidget* over, const DeviceTransaction& transaction) {
    PageTemplateMap* map = templates();
    if (!map->isLoaded() && map->loadFailed()) {
        // The first read failed: try again now, and tell the user when that fails too.
        if (!guardedOk(this, QStringLiteral("Şablonlar yüklenemedi: "), [map] { map->read(); }))
            return;
    }
    if (!map->isLoaded()) {
        logLine(QStringLiteral("Templates not loaded yet"));
        return;
    }
    try {
        const QString type = transaction.type;
        TemplateEditorConfig config;
        config.form = TemplateEditorConfig::Form::Dialog;
        config.title = type == kTradePurchase ? QStringLiteral("Alım Şablonları")
                                              : QStringLiteral("Satış Şablonları");
        config.titleColor = kPurple;
        const QString hint = QStringLiteral("Şablon metnini buraya yazın...");
        TemplateEditorSlot whatsapp;
        whatsapp.title = QStringLiteral("WhatsApp Mesaj Şablonu");
        whatsapp.color = kGreen;
        whatsapp.chipsCaption = QStringLiteral("Değişkenler");
        whatsapp.lines = 6;
        whatsapp.hint = hint;
        whatsapp.objectName = QStringLiteral("whatsappTemplateInput");
        TemplateEditorSlot receipt = whatsapp;
        receipt.title = QStringLiteral("Fiş / Yazdırma Şablonu");
        receipt.color = QColor(material::kOrange);
        receipt.objectName = QStringLiteral("receiptTemplateInput");
        config.entries = {whatsapp, receipt};
        config.slotSpacing = 24;
        config.chips = deviceTransactionTokenTable().chips(
            deviceTransactionChipFields(m_provider.deviceTransactionFormSettings().fields));
        config.chipInsert = TemplateEditorConfig::ChipInsert::AtCaret;
        config.chipColor = QColor(0xFFE1F5FE);     // light blue
        config.chipTextColor = QColor(0xFF0D47A1); // dark blue
        config.chipPt = 12;
        config.saveColor = kGreen;
        config.saveMinSize = QSize(120, 45);
        config.failurePrefix = QStringLiteral("Şablonlar kaydedilemedi: ");
        config.closeOnSave = true;
        config.dialogWidth = 760;
        config.dialogHeightFraction = 0.85;
        // Both texts or neither; the page's copy follows only once they are stored, so it never
        // sends or prints a text the database does not hold.
        QPointer<PageTemplateMap> copy(map);
        config.save = [copy, type](const QStringList& texts) {
            if (!copy)
                throw AppError(QStringLiteral("Şablonlar henüz okunmadı"));
            copy->store(type, texts);
        };
        const TransactionTemplateTexts texts = transactionTemplates(type);
        TemplateEditor::openDialog(std::move(config), {texts.whatsapp, texts.receipt},
                                   over ? over : this);
    } catch (...) {
        logLine(QStringLiteral("Error opening the template editor: ") + currentErrorText());
    }
}

} // namespace selvano
