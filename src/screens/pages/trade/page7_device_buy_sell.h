#pragma once

#include "models/device_trade.h"
#include "models/device_transaction.h"
#include "models/form_field_definition.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace selvano {

class AppProvider;
class CustomFormFields;
class DateButton;
class FilterBar;
class PagedRecordTable;
class PhotoListEditor;
class RecordForm;
class SummaryCardRow;

// The two texts the page keeps for one transaction type.
struct TransactionTemplateTexts {
    QString whatsapp;
    QString receipt;
};

// The device buy-and-sell page: the purchase, sale and profit totals, the entry form and the
// list of transactions with its search, type and date-range filters.
// The main screen builds a new instance each time its rail item is chosen.
class DeviceBuySell : public QWidget {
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

    PagedRecordTable* table() const { return m_table; }
    // The transaction of a table record (its index into the page's list).
    const DeviceTransaction& transactionAt(int record) const { return m_transactions[record]; }

    // The page's copy of the stored texts of a type ("alış", "satış"), read once after the
    // page was first shown and replaced by each successful editor save; empty texts before.
    TransactionTemplateTexts transactionTemplates(const QString& type) const {
        return m_transactionTemplates.value(type);
    }
    // All four texts were read. Until then the editor does not open, so a save cannot
    // overwrite stored texts with the empty ones the page starts with.
    bool templatesLoaded() const { return m_templatesLoaded; }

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
    // "Detay" in a row.
    void detailRequested(const QString& transactionId);
    // The templates finished loading (templatesLoaded() is true from now on).
    void templatesReady();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads all four texts; throws on a failed read (the types read before keep theirs).
    void readTransactionTemplates();
    // The load after the first frame: a failure is logged and marks the texts as unread.
    void loadTransactionTemplates();

    void showDetail(const QString& transactionId);
    QWidget* buildSummary();
    QWidget* buildForm();
    QWidget* buildList();
    void buildTable();
    void redraw();
    void applyFilters();
    void updateCount();

    // Entry form.
    void setTransactionType(const QString& type);
    bool validateForm();
    DeviceTransaction buildTransaction() const;
    void save();
    void resetForm();

    AppProvider& m_provider;
    QList<DeviceTransaction> m_transactions; // the provider's list as of the last redraw
    QList<FormFieldDefinition> m_fields;
    QString m_fieldsSignature;

    SummaryCardRow* m_totals = nullptr;

    // Entry form.
    QString m_transactionType = kTradeSale;
    std::optional<QString> m_physicalCondition;
    QDateTime m_selectedDate;
    RecordForm* m_form = nullptr;
    QPushButton* m_saleSegment = nullptr;
    QPushButton* m_purchaseSegment = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_tc = nullptr;
    QComboBox* m_condition = nullptr;
    DateButton* m_dateButton = nullptr;
    QLineEdit* m_buyPrice = nullptr;
    QLineEdit* m_sellPrice = nullptr;
    QWidget* m_sellPriceSlot = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QList<QLabel*> m_requiredErrors;
    PhotoListEditor* m_photos = nullptr;
    CustomFormFields* m_custom = nullptr;
    QPushButton* m_saveButton = nullptr;

    // Templates by transaction type.
    QMap<QString, TransactionTemplateTexts> m_transactionTemplates;
    bool m_templatesRequested = false;
    bool m_templatesLoaded = false;
    bool m_templatesFailed = false; // the last read failed

    // List.
    QLabel* m_count = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
};

} // namespace selvano
