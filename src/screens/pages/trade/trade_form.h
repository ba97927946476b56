#pragma once

#include "models/device_trade.h"
#include "models/device_transaction.h"
#include "models/form_field_definition.h"
#include "widgets/record_form.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace selvano {

class PhotoListEditor;

// "Alım Satım Kaydı": one purchase or sale with the customer, at least two photos, the
// physical condition, the day, the prices, the device form's custom fields and notes. Only a
// stored transaction empties the form (the day stays as chosen); a failed store keeps every
// input.
class TradeForm : public RecordForm {
    Q_OBJECT

public:
    explicit TradeForm(AppProvider& provider, QWidget* parent = nullptr);

    // The custom inputs for the device form's fields, the slots laid out again.
    void setFields(const QList<FormFieldDefinition>& fields);

private:
    void setTransactionType(const QString& type);
    bool validate();
    DeviceTransaction buildTransaction() const;
    void save();
    void reset();

    AppProvider& m_provider;
    QString m_transactionType = kTradeSale;
    std::optional<QString> m_physicalCondition;
    QDateTime m_selectedDate;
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
    QList<QLabel*> m_requiredErrors; // name, phone, address, T.C., condition, sale, purchase
    PhotoListEditor* m_photos = nullptr;
    CustomFormFields* m_custom = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace selvano
