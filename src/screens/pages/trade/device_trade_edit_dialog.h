#pragma once

#include "models/device_trade.h"
#include "models/device_transaction.h"
#include "models/form_field_definition.h"
#include "widgets/custom_form_fields.h"
#include "widgets/edit_dialog_frame.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace selvano {

class AppProvider;
class PhotoListEditor;

// A price as the edit dialog presets it: the shortest exact decimal, at least one decimal
// digit (1500 → "1500.0", 1250.5 → "1250.5").
QString deviceTradePriceText(double price);

// "İşlem Düzenle": edits a device transaction's type, customer, condition, price, date,
// notes, photos and custom fields. Nothing is checked; "Kaydet" stores through AppProvider and
// closes, a failed store keeps the dialog open with what was typed.
class DeviceTradeEditDialog : public EditDialogFrame {
    Q_OBJECT

public:
    DeviceTradeEditDialog(AppProvider& provider, const DeviceTransaction& transaction,
                          QWidget* parent = nullptr);

    // The transaction as "Kaydet" stores it now; a price that does not read as a number (a
    // decimal comma does) throws, so nothing is stored and the dialog stays open.
    DeviceTransaction changedTransaction() const;
    const QStringList& photos() const;
    const QDateTime& date() const { return m_date; }
    CustomFormFields* customFields() const { return m_custom; }

signals:
    void transactionUpdated(const QString& id);

protected:
    void store() override;

private:
    AppProvider& m_provider;
    DeviceTransaction m_transaction;
    QString m_type;
    QString m_condition;
    QDateTime m_date;
    QComboBox* m_typeInput;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_tc;
    QLineEdit* m_address;
    QComboBox* m_conditionInput;
    QLineEdit* m_price;
    QPlainTextEdit* m_notes;
    PhotoListEditor* m_photos;
    CustomFormFields* m_custom;
};

} // namespace selvano
