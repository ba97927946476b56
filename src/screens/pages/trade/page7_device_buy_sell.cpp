#include "screens/pages/trade/page7_device_buy_sell.h"

#include "screens/pages/trade/device_trade_detail_dialog.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"

#include "models/device_trade.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "services/click_to_chat.h"
#include "services/message_templates.h"
#include "services/trade_receipt.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "utils/log.h"
#include "utils/phone.h"
#include "widgets/card.h"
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
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace selvano {

namespace {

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

DeviceBuySell::DeviceBuySell(AppProvider& provider, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_selectedDate(appClock().now()) {
    setObjectName(QStringLiteral("DeviceBuySell"));
    const ScrollColumn body =
        makePageColumn(this, QStringLiteral("tradeScroll"), QStringLiteral("tradeContent"),
                       QMargins(16, 16, 16, 16), 32);
    QVBoxLayout* column = body.column;

    column->addWidget(buildSummary());
    column->addWidget(buildForm());
    column->addWidget(buildList());
    column->addStretch(1);

    m_transactionTemplates.insert(kTradePurchase, {});
    m_transactionTemplates.insert(kTradeSale, {});

    connect(&m_provider, &AppProvider::changed, this,
            [this] { guardedSilent([this] { redraw(); }); });
    connect(this, &DeviceBuySell::detailRequested, this,
            [this](const QString& id) { guardedSilent([this, &id] { showDetail(id); }); });
    redraw();
}

void DeviceBuySell::showDetail(const QString& transactionId) {
    for (const DeviceTransaction& t : m_provider.deviceTransactions()) {
        if (t.id != transactionId)
            continue;
        // The dialog may outlive a page switch; its actions then do nothing.
        QPointer<DeviceBuySell> page(this);
        DeviceTradeActions actions;
        actions.sendWhatsApp = [page](const DeviceTransaction& tr) {
            if (page)
                page->sendTransactionWhatsApp(tr);
        };
        actions.print = [page](const DeviceTransaction& tr) {
            if (page)
                page->printDeviceTransactionReceipt(tr);
        };
        actions.editTemplates = [page](QWidget* over, const DeviceTransaction& tr) {
            if (page)
                page->showTemplateEditor(over, tr);
        };
        DeviceTradeDetailDialog::showFor(this, m_provider, t, std::move(actions));
        return;
    }
}

// --- Totals -----------------------------------------------------------------------------------

QWidget* DeviceBuySell::buildSummary() {
    m_totals = new SummaryCardRow({{QStringLiteral("purchases"), QStringLiteral("Toplam Alış"),
                                    kBlue, QStringLiteral("shopping_cart")},
                                   {QStringLiteral("sales"), QStringLiteral("Toplam Satış"), kGreen,
                                    QStringLiteral("shopping_bag")},
                                   {QStringLiteral("profit"), QStringLiteral("Kar/Zarar"), kRed,
                                    QStringLiteral("trending_up"), false, true}},
                                  {}, this);
    m_totals->setObjectName(QStringLiteral("tradeSummary"));
    return m_totals;
}

// --- Entry form -------------------------------------------------------------------------------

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
    // The application's button rule draws checked and unchecked alike: the chosen type is filled.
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

// --- List -------------------------------------------------------------------------------------

QWidget* DeviceBuySell::buildList() {
    QFrame* card = makeCard(this, QStringLiteral("transactionListCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    QLabel* title =
        makeTextLabel(card, QStringLiteral("İşlem Listesi"), QStringLiteral("listTitle"), 18, true);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(kBlue)));
    header->addWidget(title);
    header->addStretch(1);
    m_count = makeTextLabel(card, QString(), QStringLiteral("listCount"), 14);
    m_count->setStyleSheet(QStringLiteral("color: #757575;"));
    header->addWidget(m_count);
    column->addLayout(header);

    FilterBarConfig config;
    config.spacing = 16;
    config.searchPlaceholder = QStringLiteral("Müşteri adı, telefon, TC kimlik no ile ara...");
    config.searchIconColor = kGrey;
    config.searchClear = false;
    FilterChoiceDef type;
    type.name = QStringLiteral("type");
    type.iconName = QStringLiteral("swap_horiz");
    type.width = 180;
    type.placeholder = QStringLiteral("İşlem Türü");
    type.allText = QStringLiteral("Tüm İşlemler");
    type.showAllWhenNone = true;
    for (const QString& key : {kTradePurchase, kTradeSale})
        type.choices.append({tradeDealName(key), key});
    config.choice = type;
    FilterRangeDef range;
    range.button.placeholder = QStringLiteral("Seçiniz");
    range.button.iconAtEnd = true;
    range.button.flat = true;
    range.button.dateColor = QColor(Qt::black);
    range.button.placeholderColor = kGrey;
    range.button.lastIsToday = true;
    config.range = range;
    FilterClearAllDef clear;
    clear.toolTip = QStringLiteral("Filtreleri Temizle");
    config.clearAll = clear; // the search too
    m_filters = new FilterBar(config, card);
    column->addWidget(m_filters);

    buildTable();
    m_table->setParent(card);
    column->addWidget(m_table);

    connect(m_filters, &FilterBar::filtersChanged, this,
            [this] { guardedSilent([this] { applyFilters(); }); });
    return card;
}

void DeviceBuySell::buildTable() {
    PagedTableConfig config;
    config.objectName = QStringLiteral("transactionTable");
    config.headerBold = true;
    config.pager.accent = kBlue;
    config.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz işlem yok.");
    };
    config.searchTexts = [this](int record) {
        const DeviceTransaction& t = m_transactions[record];
        return QStringList{t.customerName, t.notes.value_or(QString())};
    };
    config.searchTextsAsStored = [this](int record) {
        const DeviceTransaction& t = m_transactions[record];
        return QStringList{t.customerPhone, t.customerTc};
    };
    config.before = [this](int a, int b) {
        return m_transactions[a].date > m_transactions[b].date;
    };
    m_table = new PagedRecordTable(config, this);
    connect(m_table, &PagedRecordTable::detailRequested, this, [this](int record) {
        if (record >= 0 && record < m_transactions.size())
            emit detailRequested(m_transactions[record].id);
    });
}

void DeviceBuySell::applyFilters() {
    // The query is lower-cased but not trimmed; the range counts whole local days.
    m_table->setSearchAndFilter(
        m_filters->query(),
        m_filters->recordFilter([this](int r) { return m_transactions[r].type; },
                                [this](int r) { return m_transactions[r].date; }),
        m_filters->filtersSet());
    updateCount();
}

void DeviceBuySell::updateCount() {
    m_count->setText(QString::number(m_table->matches().size()) + QStringLiteral(" işlem"));
}

void DeviceBuySell::redraw() {
    m_transactions = m_provider.deviceTransactions();

    // Over every transaction, whatever the list's search and filters.
    const Totals totals = totalsOf(m_transactions);
    m_totals->setCount(QStringLiteral("purchases"), totals.purchases);
    m_totals->setAmount(QStringLiteral("purchases"), AppUtils::formatCurrency(totals.purchaseSum));
    m_totals->setCount(QStringLiteral("sales"), totals.sales);
    m_totals->setAmount(QStringLiteral("sales"), AppUtils::formatCurrency(totals.saleSum));
    m_totals->setAmount(QStringLiteral("profit"), AppUtils::formatCurrency(totals.profit()),
                        totals.saleSum > totals.purchaseSum ? kGreen : kRed);

    const QList<FormFieldDefinition>& fields = m_provider.deviceTransactionFormSettings().fields;
    const QString signature = fieldListSignature(fields);
    if (signature != m_fieldsSignature || m_table->model()->columnCount() <= 1) {
        m_fieldsSignature = signature;
        m_fields = fields;
        m_custom->setFields(m_fields);
        m_form->relayout();
        auto extra = [this](int record) -> const JsonMap& {
            return m_transactions[record].extraFields;
        };
        ColumnDef price = fixedColumn(QStringLiteral("Fiyat"), 70, 150, [this](int r) {
            return AppUtils::formatStoredCurrency(m_transactions[r].price);
        });
        price.style = [this](int r) {
            return CellStyle{m_transactions[r].type == kTradeSale ? kGreen : kRed, true};
        };
        std::vector<ColumnDef> columns = {
            fixedColumn(QStringLiteral("Ad Soyad"), 90, 180,
                        [this](int r) { return m_transactions[r].customerName; }),
            fixedColumn(QStringLiteral("Telefon"), 110, 180,
                        [this](int r) { return m_transactions[r].customerPhone; }),
            price,
            fixedColumn(QStringLiteral("Fiziksel Durum"), 80, 180,
                        [this](int r) { return m_transactions[r].physicalCondition; }),
            fixedColumn(QStringLiteral("Notlar"), 80, 250,
                        [this](int r) { return m_transactions[r].notes.value_or(QString()); }),
        };
        for (auto& c : CustomFieldColumn::columnsFor(m_fields, deviceTradeColumnFieldSelect(),
                                                     QString(), true, extra))
            columns.push_back(std::move(c));
        m_table->setColumns(std::move(columns));
    }
    m_table->reload(int(m_transactions.size()));
    updateCount();
}

// --- Templates, messages and receipts -------------------------------------------------------

void DeviceBuySell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_templatesRequested)
        return;
    m_templatesRequested = true;
    // After the first frame, so the page shows before the reads.
    QTimer::singleShot(0, this, [this] { guardedSilent([this] { loadTransactionTemplates(); }); });
}

void DeviceBuySell::readTransactionTemplates() {
    const MessageTemplates templates = MessageTemplates::deviceTransaction();
    for (const QString& type : {kTradePurchase, kTradeSale}) {
        TransactionTemplateTexts texts;
        texts.whatsapp = m_provider.getWhatsappTemplate(templates.key(TemplateKind::Whatsapp, type))
                             .value_or(QString());
        texts.receipt = m_provider.getReceiptTemplate(templates.key(TemplateKind::Receipt, type))
                            .value_or(QString());
        m_transactionTemplates.insert(type, texts); // a type is replaced whole
    }
    m_templatesLoaded = true;
    m_templatesFailed = false;
    emit templatesReady();
}

void DeviceBuySell::loadTransactionTemplates() {
    try {
        readTransactionTemplates();
    } catch (...) {
        // The types not read keep their empty texts, and the editor stays closed until a
        // press of "Şablon Düzenle" reads them again.
        m_templatesFailed = true;
        logLine(QStringLiteral("Error loading transaction templates: ") + currentErrorText());
    }
}

void DeviceBuySell::sendTransactionWhatsApp(const DeviceTransaction& transaction) {
    sendChatMessage(this, ClickToChat::canOpenFirst(), transaction.customerPhone, [&] {
        return deviceTransactionTokenTable().fill(
            m_transactionTemplates.value(transaction.type).whatsapp, transaction,
            m_provider.deviceTransactionFormSettings().fields);
    });
}

void DeviceBuySell::printDeviceTransactionReceipt(const DeviceTransaction& transaction) {
    const QString receiptTemplate = m_transactionTemplates.value(transaction.type).receipt;
    guarded(this, QStringLiteral("Yazdırma hatası: "), [&] {
        try {
            const ReceiptDocument document = buildDeviceTransactionReceipt(
                m_provider.companyInfo(), receiptTemplate, transaction,
                m_provider.deviceTransactionFormSettings().fields);
            if (document.pdf.isEmpty())
                return;
            printThenShare(document,
                           documentFileName(QStringLiteral("cihaz_fis_"), transaction.id));
        } catch (...) {
            logLine(QStringLiteral("Error printing receipt: ") + currentErrorText());
            throw;
        }
    });
}

void DeviceBuySell::showTemplateEditor(QWidget* over, const DeviceTransaction& transaction) {
    if (!m_templatesLoaded && m_templatesFailed) {
        // The first read failed: try again now, and tell the user when that fails too.
        if (!guardedOk(this, QStringLiteral("Şablonlar yüklenemedi: "),
                       [this] { readTransactionTemplates(); }))
            return;
    }
    if (!m_templatesLoaded) {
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
        AppProvider* provider = &m_provider;
        QPointer<DeviceBuySell> page(this);
        config.save = [provider, page, type](const QStringList& texts) {
            const MessageTemplates templates = MessageTemplates::deviceTransaction();
            // Both texts or neither; the page's copy follows only once they are stored, so it
            // never sends or prints a text the database does not hold.
            provider->setTemplates({{templateKindName(TemplateKind::Whatsapp),
                                     templates.key(TemplateKind::Whatsapp, type), texts.value(0)},
                                    {templateKindName(TemplateKind::Receipt),
                                     templates.key(TemplateKind::Receipt, type), texts.value(1)}});
            if (page) {
                page->m_transactionTemplates[type].whatsapp = texts.value(0);
                page->m_transactionTemplates[type].receipt = texts.value(1);
            }
        };
        const TransactionTemplateTexts texts = m_transactionTemplates.value(type);
        TemplateEditor::openDialog(std::move(config), {texts.whatsapp, texts.receipt},
                                   over ? over : this);
    } catch (...) {
        logLine(QStringLiteral("Error opening the template editor: ") + currentErrorText());
    }
}

} // namespace selvano
