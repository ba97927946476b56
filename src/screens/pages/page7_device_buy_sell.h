#pragma once

#include "models/device_transaction.h"
#include "models/form_field_definition.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace selvano {

class AppProvider;
class CustomFormFields;
class FlowLayout;
class PagedRecordTable;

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

signals:
    // "Detay" in a row.
    void detailRequested(const QString& transactionId);

private:
    QWidget* buildSummary();
    QWidget* buildForm();
    QWidget* buildPhotoPicker();
    QWidget* buildList();
    void buildTable();
    void redraw();
    void applyFilters();
    void updateFilterControls();
    void updateCount();
    void pickStartDate();
    void pickEndDate();
    void clearFilters();

    // Entry form.
    void setTransactionType(const QString& type);
    void updatePriceInputs();
    void updateDateButton();
    void refreshPhotos();
    void pickPhotos();
    void selectDate();
    bool validateForm();
    DeviceTransaction buildTransaction() const;
    void save();
    void resetForm();
    void layoutForm();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppProvider& m_provider;
    QList<DeviceTransaction> m_transactions; // the provider's list as of the last redraw
    QList<FormFieldDefinition> m_fields;
    QString m_fieldsSignature;

    // Totals.
    QLabel* m_purchaseCount = nullptr;
    QLabel* m_purchaseSum = nullptr;
    QLabel* m_saleCount = nullptr;
    QLabel* m_saleSum = nullptr;
    QLabel* m_profit = nullptr;

    // Entry form.
    QString m_transactionType = QStringLiteral("satış");
    std::optional<QString> m_physicalCondition;
    QStringList m_photos;
    QDateTime m_selectedDate;
    QWidget* m_form = nullptr;
    QList<QWidget*> m_halfSlots;
    QList<QWidget*> m_fullSlots;
    QPushButton* m_saleSegment = nullptr;
    QPushButton* m_purchaseSegment = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_tc = nullptr;
    QComboBox* m_condition = nullptr;
    QPushButton* m_dateButton = nullptr;
    QLineEdit* m_buyPrice = nullptr;
    QLineEdit* m_sellPrice = nullptr;
    QWidget* m_buyPriceSlot = nullptr;
    QWidget* m_sellPriceSlot = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QList<QLabel*> m_requiredErrors;
    QWidget* m_photoStrip = nullptr;
    FlowLayout* m_photoFlow = nullptr;
    CustomFormFields* m_custom = nullptr;
    QPushButton* m_saveButton = nullptr;

    // List.
    std::optional<QDate> m_filterStartDate;
    std::optional<QDate> m_filterEndDate;
    std::optional<QString> m_filterType;
    QLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_typeFilter = nullptr;
    QToolButton* m_typeClear = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QToolButton* m_clearFilters = nullptr;
    PagedRecordTable* m_table = nullptr;
};

} // namespace selvano
