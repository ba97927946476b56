/*
 * Fills the generic record page with the device buy-and-sell parts: summary cards, the trade form,
 * the transaction table with its filters, and the detail dialog's actions. pageSettings gives the
 * base class its filter bar, table hooks and template keys; columns() builds the table columns and
 * also passes the same form fields to the form. refreshParts recounts the totals over the whole
 * list, while updateCount shows how many rows the table matches. The detail dialog's WhatsApp,
 * receipt and template buttons call back into this page, each reading the templates of the shown
 * transaction's type.
 */
#include "screens/pages/trade/page7_device_buy_sell.h"

#include "screens/pages/trade/device_trade_detail_dialog.h"
#include "screens/pages/trade/trade_form.h"

#include "models/device_trade.h"
#include "providers/app_provider.h"
#include "services/click_to_chat.h"
#include "services/message_templates.h"
#include "services/trade_receipt.h"
#include "utils/app_error.h"
#include "utils/app_utils.h"
#include "utils/log.h"
#include "widgets/chat_message.h"
#include "widgets/dialog_opening.h"
#include "widgets/page_action.h"
#include "widgets/print_then_share.h"
#include "widgets/summary_card_row.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPointer>

namespace selvano {

namespace {

// Card keys shared by buildSummary and refreshParts; a key set in one and not the other leaves a
// card never updated.
const QString kPurchases = QStringLiteral("purchases");
const QString kSales = QStringLiteral("sales");
const QString kProfit = QStringLiteral("profit");

FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.spacing = 16;
    c.searchPlaceholder = QStringLiteral("Müşteri adı, telefon, TC kimlik no ile ara...");
    c.searchIconColor = QColor(material::kGrey);
    c.searchClear = false;
    FilterChoiceDef type;
    type.name = QStringLiteral("type");
    type.iconName = QStringLiteral("swap_horiz");
    type.width = 180;
    type.placeholder = QStringLiteral("İşlem Türü");
    type.allText = QStringLiteral("Tüm İşlemler");
    type.showAllWhenNone = true;
    // Each choice shows its deal name and carries the raw type, which filterKey compares exactly
    // with a transaction's type.
    for (const QString& key : {kTradePurchase, kTradeSale})
        type.choices.append({tradeDealName(key), key});
    c.choice = type;
    FilterRangeDef range;
    range.button = DateButtonConfig::inFilterBox();
    range.button.placeholder = QStringLiteral("Seçiniz");
    range.button.iconAtEnd = true;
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
    // Each lambda captures its own kind by value. Entry 0 is the WhatsApp text and entry 1 the
    // receipt text, the indices transactionTemplates reads.
    for (TemplateKind kind : {TemplateKind::Whatsapp, TemplateKind::Receipt})
        texts.append({kind, [kind](const QString& type) {
                          return MessageTemplates::deviceTransaction().key(kind, type);
                      }});
    return texts;
}

} // namespace

// Worked through: a purchase of 1000, a sale of 1500 and a sale with an unreadable price give
// purchases 1, purchaseSum 1000, sales 1, saleSum 1500 and profit 500.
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

// The hooks keep the page pointer and read page->m_records only when called, so each call sees the
// list as it is then; a record index must lie inside that list.
RecordPageConfig DeviceBuySell::pageSettings(DeviceBuySell* page) {
    RecordPageConfig c;
    c.objectName = QStringLiteral("DeviceBuySell");
    c.scrollName = QStringLiteral("tradeScroll");
    c.contentName = QStringLiteral("tradeContent");
    c.spacing = 32;
    c.listCardName = QStringLiteral("transactionListCard");
    c.listSpacing = 12;
    c.listTitle = QStringLiteral("İşlem Listesi");
    c.listTitleColor = QColor(material::kBlue);
    c.filters = filterConfig();
    c.templateTexts = templateTexts();
    // The two types whose template texts the page keeps.
    c.templateStatuses = {kTradePurchase, kTradeSale};
    c.templateLoadLog = QStringLiteral("Error loading transaction templates: ");

    PagedTableConfig& t = c.table;
    t.objectName = QStringLiteral("transactionTable");
    t.headerBold = true;
    t.pager.accent = QColor(material::kBlue);
    // Both flags are ignored, so every empty case shows the same text.
    t.emptyText = [](bool, bool) -> std::optional<QString> {
        return QStringLiteral("Henüz işlem yok.");
    };
    // Name and notes are one search group; phone and TC go to the as-stored group below. Missing
    // notes search as an empty text.
    t.searchTexts = [page](int record) {
        const DeviceTransaction& tr = page->m_records[record];
        return QStringList{tr.customerName, tr.notes.value_or(QString())};
    };
    t.searchTextsAsStored = [page](int record) {
        const DeviceTransaction& tr = page->m_records[record];
        return QStringList{tr.customerPhone, tr.customerTc};
    };
    // No order of its own: the provider keeps the list newest first, as the table shows it.
    return c;
}

// m_form is created before finish(), and columns() dereferences it, so it must be set before any
// call to columns(). The loaded signal is connected last and re-emitted as templatesReady.
DeviceBuySell::DeviceBuySell(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::deviceTransactions, pageSettings(this), parent) {
    addPart(buildSummary());
    m_form = new TradeForm(m_provider, content());
    addPart(m_form);
    finish();
    connect(templates(), &PageTemplateMap::loaded, this, &DeviceBuySell::templatesReady);
}

// Index 0 and 1 follow the order of templateTexts(): WhatsApp, then receipt.
TransactionTemplateTexts DeviceBuySell::transactionTemplates(const QString& type) const {
    return {templates()->text(type, 0), templates()->text(type, 1)};
}

bool DeviceBuySell::templatesLoaded() const {
    return templates()->isLoaded();
}

// --- Totals --------------------------------------------------------------------------------------

QWidget* DeviceBuySell::buildSummary() {
    m_totals = new SummaryCardRow({{kPurchases, QStringLiteral("Toplam Alış"),
                                    QColor(material::kBlue), QStringLiteral("shopping_cart")},
                                   {kSales, QStringLiteral("Toplam Satış"),
                                    QColor(material::kGreen), QStringLiteral("shopping_bag")},
                                   {kProfit, QStringLiteral("Kar/Zarar"), QColor(material::kRed),
                                    QStringLiteral("trending_up"), false, true}},
                                  {}, this);
    m_totals->setObjectName(QStringLiteral("tradeSummary"));
    return m_totals;
}

// Profit is green only when sales strictly exceed purchases: sums of 1000 and 1000 give 0, shown
// red.
void DeviceBuySell::refreshParts() {
    // Over every transaction, whatever the list's search and filters.
    const Totals totals = totalsOf(m_records);
    m_totals->setCount(kPurchases, totals.purchases);
    m_totals->setAmount(kPurchases, AppUtils::formatCurrency(totals.purchaseSum));
    m_totals->setCount(kSales, totals.sales);
    m_totals->setAmount(kSales, AppUtils::formatCurrency(totals.saleSum));
    m_totals->setAmount(kProfit, AppUtils::formatCurrency(totals.profit()),
                        totals.saleSum > totals.purchaseSum ? QColor(material::kGreen)
                                                            : QColor(material::kRed));
}

// --- List ----------------------------------------------------------------------------------------

QList<FormFieldDefinition> DeviceBuySell::columnFields() const {
    return m_provider.deviceTransactionFormSettings().fields;
}

// Also passes the fields to the form, so the form's custom inputs and the custom columns come from
// the same list.
std::vector<ColumnDef> DeviceBuySell::columns(const QList<FormFieldDefinition>& fields) {
    // The form's custom inputs follow the same fields as the columns.
    m_form->setFields(fields);
    // Returns a reference into m_records; it stays valid only while that list is unchanged.
    auto extra = [this](int record) -> const JsonMap& { return m_records[record].extraFields; };
    ColumnDef price = fixedColumn(QStringLiteral("Fiyat"), 70, 150, [this](int r) {
        return AppUtils::formatStoredCurrency(m_records[r].price);
    });
    // Sales are green; purchases and any other type are red.
    price.style = [this](int r) {
        return CellStyle{m_records[r].type == kTradeSale ? QColor(material::kGreen)
                                                         : QColor(material::kRed),
                         true};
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
    // The custom columns, chosen by deviceTradeColumnFieldSelect, follow the five fixed ones.
    for (auto& c : CustomFieldColumn::columnsFor(fields, deviceTradeColumnFieldSelect(), QString(),
                                                 true, extra))
        columns.push_back(std::move(c));
    return columns;
}

// The count is refreshed after every filtering, and redrawn() refreshes it too.
void DeviceBuySell::applyFilters() {
    // The query is lower-cased but not trimmed; the range counts whole local days.
    RecordPageOf::applyFilters();
    updateCount();
}

void DeviceBuySell::updateCount() {
    // Counts the table's matches, not m_records, so the number follows search and filters while
    // the totals do not.
    listCount()->setText(QString::number(table()->matches().size()) + QStringLiteral(" işlem"));
}

// --- Detail dialog, templates, messages and receipts ---------------------------------------------

void DeviceBuySell::openDetail(const DeviceTransaction& transaction) {
    // The three lambdas capture this and pass through whilePageLives before the dialog gets them;
    // they map, in order, to sendWhatsApp, print and editTemplates.
    DetailActions<DeviceTransaction> actions;
    actions.message = [this](const DeviceTransaction& shown) { sendTransactionWhatsApp(shown); };
    actions.print = [this](const DeviceTransaction& shown) {
        printDeviceTransactionReceipt(shown);
    };
    actions.editTemplates = [this](QWidget* over, const DeviceTransaction& shown) {
        showTemplateEditor(over, shown);
    };
    actions = whilePageLives(std::move(actions));
    showDetailWindow(new DeviceTradeDetailDialog(
        m_provider, transaction,
        {std::move(actions.message), std::move(actions.print), std::move(actions.editTemplates)},
        this));
}

void DeviceBuySell::sendTransactionWhatsApp(const DeviceTransaction& transaction) {
    // The text is built by filling the WhatsApp template of the transaction's own type with its
    // values and the current form fields.
    sendChatMessage(this, ClickToChat::canOpenFirst(), transaction.customerPhone, [&] {
        return deviceTransactionTokenTable().fill(
            transactionTemplates(transaction.type).whatsapp, transaction,
            m_provider.deviceTransactionFormSettings().fields);
    });
}

void DeviceBuySell::printDeviceTransactionReceipt(const DeviceTransaction& transaction) {
    // The first prefix is the one shown to the user, the second the log's; the file name is built
    // from "cihaz_fis_" and the transaction id.
    outputDocument(this,
                   {QStringLiteral("Yazdırma hatası: "), QStringLiteral("Error printing receipt: "),
                    DocumentOutput::PrintThenShare},
                   documentFileName(QStringLiteral("cihaz_fis_"), transaction.id), [&] {
                       return buildDeviceTransactionReceipt(
                           m_provider.companyInfo(), transactionTemplates(transaction.type).receipt,
                           transaction, m_provider.deviceTransactionFormSettings().fields);
                   });
}

// A failed first read is retried once; if the retry throws, guardedOk reports it and the editor
// stays closed. If the texts are still not loaded after that, only a log line is written. Any
// throw while building or opening the editor is logged, never passed on.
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
        config.titleColor = QColor(material::kPurple);
        const QString hint = QStringLiteral("Şablon metnini buraya yazın...");
        TemplateEditorSlot whatsapp;
        whatsapp.title = QStringLiteral("WhatsApp Mesaj Şablonu");
        whatsapp.color = QColor(material::kGreen);
        whatsapp.chipsCaption = QStringLiteral("Değişkenler");
        whatsapp.lines = 6;
        whatsapp.hint = hint;
        whatsapp.objectName = QStringLiteral("whatsappTemplateInput");
        // The receipt slot copies the WhatsApp one, so lines, hint and chip caption match; only
        // title, colour and object name differ.
        TemplateEditorSlot receipt = whatsapp;
        receipt.title = QStringLiteral("Fiş / Yazdırma Şablonu");
        receipt.color = QColor(material::kOrange);
        receipt.objectName = QStringLiteral("receiptTemplateInput");
        config.entries = {whatsapp, receipt};
        config.slotSpacing = 24;
        // The chips follow the current form fields.
        config.chips = deviceTransactionTokenTable().chips(
            deviceTransactionChipFields(m_provider.deviceTransactionFormSettings().fields));
        config.chipInsert = TemplateEditorConfig::ChipInsert::AtCaret;
        config.chipColor = QColor(0xFFE1F5FE);     // light blue
        config.chipTextColor = QColor(0xFF0D47A1); // dark blue
        config.chipPt = 12;
        config.saveColor = QColor(material::kGreen);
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
        // The current texts go in the same order as the slots, WhatsApp then receipt, and the
        // editor opens over `over` or, when null, over the page.
        TemplateEditor::openDialog(std::move(config), {texts.whatsapp, texts.receipt},
                                   over ? over : this);
    } catch (...) {
        logLine(QStringLiteral("Error opening the template editor: ") + currentErrorText());
    }
}

} // namespace selvano
