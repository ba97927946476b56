#pragma once

#include "models/company_info.h"
#include "models/device_transaction.h"
#include "models/form_field_definition.h"
#include "services/roll_receipt.h"

#include <QList>
#include <QString>

namespace selvano {

// The receipt of a device purchase or sale on roll paper: the company header, the receipt
// text of the transaction's type filled for it, and below it the photos that the text names
// by "{fotograf1}" and "{fotograf2}" (the tokens themselves are taken out before filling, so
// no stored path is printed). No footer. A photo that cannot be read is left out.
// Throws when the document cannot be written.
ReceiptDocument buildDeviceTransactionReceipt(const CompanyInfo& company,
                                              const QString& receiptTemplate,
                                              const DeviceTransaction& transaction,
                                              const QList<FormFieldDefinition>& fields);

// The look of that receipt, as settings of the shared builder.
ReceiptCompanyHeader deviceReceiptHeader();
ReceiptTemplateLine deviceReceiptLines();

} // namespace selvano
