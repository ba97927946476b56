#include "screens/pages/trade/trade_form.h"

#include "models/device_trade.h"
#include "platform/clock.h"
#include "providers/app_provider.h"
#include "utils/app_utils.h"
#include "utils/phone.h"
#include "widgets/custom_form_fields.h"
#include "widgets/date_button.h"
#include "widgets/disabled_while_running.h"
#include "widgets/form_layout.h"
#include "widgets/input_filters.h"
#include "widgets/message_bar.h"
#include "widgets/page_action.h"
#include "widgets/photo_list_editor.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace selvano {

namespace {

RecordFormConfig formConfig() {
    RecordFormConfig c = RecordFormConfig::largeEntry(
        QStringLiteral("trade"), QStringLiteral("Alım Satım Kaydı"), QColor(material::kPurple));
    c.spacing = 16;
    c.submitName = QStringLiteral("saveButton");
    return c;
}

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

TradeForm::TradeForm(AppProvider& provider, QWidget* parent)
    : RecordForm(formConfig(), parent), m_provider(provider), m_selectedDate(appClock().now()) {
    m_saleSegment = new QPushButton(tradeFormName(kTradeSale), card());
    m_saleSegment->setObjectName(QStringLiteral("typeSegment_satis"));
    m_purchaseSegment = new QPushButton(tradeFormName(kTradePurchase), card());
    m_purchaseSegment->setObjectName(QStringLiteral("typeSegment_alis"));
    // The application's button rule draws checked and unchecked alike: the chosen type is
    // filled.
    const QString segmentCss =
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                       "border-radius: 18px; padding: 8px 20px; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:checked { background: %1; color: white; font-weight: bold; }")
            .arg(cssColor(QColor(material::kPurple)),
                 cssColor(withAlpha(QColor(material::kPurple), 0.08)));
    for (QPushButton* b : {m_saleSegment, m_purchaseSegment}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setAutoDefault(false);
        b->setStyleSheet(segmentCss);
        headerRow()->addWidget(b);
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
    m_notes = makeFormText(QStringLiteral("notesInput"));

    PhotoListConfig photos;
    photos.objectName = QStringLiteral("photoPicker");
    photos.caption = QStringLiteral("Fotoğraflar * (En az 2 adet)");
    photos.removeName = QStringLiteral("photoRemove_");
    photos.pathToolTips = true;
    photos.copy = [this](const QString& source) { return m_provider.saveImageFile(source); };
    // The editor goes after this form's members: it holds the provider itself.
    photos.discard = [&provider = m_provider](const QString& path) {
        provider.discardUnsavedFile(path);
    };
    photos.addedMessage = [](int count) {
        return QString::number(count) + QStringLiteral(" fotoğraf kaydedildi");
    };
    photos.failurePrefix = QStringLiteral("Fotoğraf seçilirken hata oluştu: ");
    m_photos = new PhotoListEditor(photos);

    addHalf(QStringLiteral("İsim Soyisim *"), m_customerName,
            required(QStringLiteral("customerNameError")));
    addHalf(QStringLiteral("Telefon Numarası *"), m_phone, required(QStringLiteral("phoneError")));
    addHalf(QStringLiteral("Adres *"), m_address, required(QStringLiteral("addressError")));
    addHalf(QStringLiteral("T.C. Kimlik No *"), m_tc, required(QStringLiteral("tcError")));
    addFull(m_photos);
    addHalf(QStringLiteral("Fiziksel Durum *"), m_condition,
            required(QStringLiteral("conditionError")));
    addHalf(QStringLiteral("Tarih *"), m_dateButton);
    m_sellPriceSlot = addHalf(QStringLiteral("Satış Fiyatı (TL) *"), m_sellPrice,
                              required(QStringLiteral("sellPriceError")));
    addHalf(QStringLiteral("Alış Fiyatı (TL) *"), m_buyPrice,
            required(QStringLiteral("buyPriceError")));
    m_custom = new CustomFormFields(formFieldsConfig());
    m_custom->setObjectName(QStringLiteral("tradeCustomFields"));
    addFull(m_custom);
    addFull(QStringLiteral("Notlar (Opsiyonel)"), m_notes);

    m_saveButton = submitButton();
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
}

void TradeForm::setFields(const QList<FormFieldDefinition>& fields) {
    m_custom->setFields(fields);
    relayout();
}

void TradeForm::setTransactionType(const QString& type) {
    m_transactionType = type;
    m_saleSegment->setChecked(type == kTradeSale);
    m_purchaseSegment->setChecked(type == kTradePurchase);
    // Both types share the purchase price, so it survives a switch; the sale price only hides.
    m_sellPriceSlot->setVisible(m_transactionType == kTradeSale);
    area()->updateGeometry();
}

bool TradeForm::validate() {
    RequiredChecks checks(*this);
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

DeviceTransaction TradeForm::buildTransaction() const {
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

void TradeForm::save() {
    if (!m_saveButton->isEnabled())
        return;
    const bool valid = validate();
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
    const QString type = transaction.type;
    ClockTimer::singleShot(
        std::chrono::milliseconds(MessageBar::kDefaultDurationMs), this, [this, type] {
            showMessage(this, QStringLiteral("İşlem eklendi (") + type + QStringLiteral(")"));
        });
    reset();
}

void TradeForm::reset() {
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
    focusFirstInput();
}

} // namespace selvano
