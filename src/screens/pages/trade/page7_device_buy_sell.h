#pragma once

#include "models/device_transaction.h"
#include "widgets/record_page.h"

#include <QDateTime>
#include <QList>

#include <vector>

namespace selvano {

class SummaryCardRow;
class TradeForm;

// The two texts the page keeps for one transaction type.
struct TransactionTemplateTexts {
    QString whatsapp;
    QString receipt;
};

// The device buy-and-sell page: the purchase, sale and profit totals, the entry form and the
// list of transactions with its search, type and date-range filters.
// The main screen builds a new instance each time its rail item is chosen.
class DeviceBuySell : public RecordPageOf<DeviceTransaction> {
    Q_OBJECT

public:
    DeviceBuySell(AppProvider& provider, QWidget* parent = nullptr);

    struct Totals {
        int purchases = 0;
        double purchaseSum = 0;
        int sales = 0;
        double saleSum = 0;
        double profit() const { return saleSum - purchaseSum; }
    };
    // Over every transaction; a type other than "alış" and "satış" counts in neither.
    static Totals totalsOf(const QList<DeviceTransaction>& transactions);

    TradeForm* form() const { return m_form; }
    // The transaction of a table record (its index into the page's list).
    const DeviceTransaction& transactionAt(int record) const { return recordAt(record); }

    // The page's copy of the stored texts of a type ("alış", "satış"), read once after the
    // page was first shown and replaced by each successful editor save; empty texts before.
    TransactionTemplateTexts transactionTemplates(const QString& type) const;
    // All four texts were read. Until then the editor does not open, so a save cannot
    // overwrite stored texts with the empty ones the page starts with.
    bool templatesLoaded() const;

    // The actions of a transaction's detail dialog. None of them throws: a failure is logged
    // and, where the user must know, shown on the page's message bar.
    // Fills the WhatsApp text of the transaction's type and opens its click-to-chat link
    // ("WhatsApp açılamadı" when the system cannot open such links).
    void sendTransactionWhatsApp(const DeviceTransaction& transaction);
    // Builds the receipt, prints it and offers it as "cihaz_fis_" + id + ".pdf"
    // ("Yazdırma hatası: " + error on a failure).
    void printDeviceTransactionReceipt(const DeviceTransaction& transaction);
    // Opens the template editor of the transaction's type over `over` (the page when null)
    // and returns at once; does nothing until templatesLoaded(). After a failed read it reads
    // the texts again first, and shows the failure when that fails too.
    void showTemplateEditor(QWidget* over, const DeviceTransaction& transaction);

signals:
    // The templates finished loading (templatesLoaded() is true from now on).
    void templatesReady();

protected:
    void openDetail(const DeviceTransaction& transaction) override;
    QList<FormFieldDefinition> columnFields() const override;
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void refreshParts() override;
    void redrawn() override { updateCount(); }
    void applyFilters() override;
    // The type must match exactly; the range counts whole local days.
    QString filterKey(const DeviceTransaction& t) const override { return t.type; }
    QDateTime filterDate(const DeviceTransaction& t) const override { return t.date; }

private:
    static RecordPageConfig pageSettings(DeviceBuySell* page);
    QWidget* buildSummary();
    void updateCount();

    SummaryCardRow* m_totals = nullptr;
    TradeForm* m_form = nullptr;
};

} // namespace selvano
