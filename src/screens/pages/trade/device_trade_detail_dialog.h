#pragma once

#include "models/device_transaction.h"
#include "models/form_field_definition.h"
#include "widgets/record_detail_frame.h"

#include <QList>

#include <functional>

namespace selvano {

// What the detail dialog's message, receipt and template buttons do; the page supplies them.
// Each gets the transaction as the dialog shows it. An action left empty does nothing.
struct DeviceTradeActions {
    std::function<void(const DeviceTransaction&)> sendWhatsApp;
    std::function<void(const DeviceTransaction&)> print;
    // Opens the template editor over `over` (the detail dialog).
    std::function<void(QWidget* over, const DeviceTransaction&)> editTemplates;
};

// "İşlem Detayı": a device transaction's rows and photos with the actions "WhatsApp",
// "Fiş / Yazdır", "Şablon Düzenle" and "Kaydı Sil". It re-reads the transaction by id at every
// change of the provider (the one it was opened with once the list no longer holds it), so a
// change stored through its own edit button shows at once.
class DeviceTradeDetailDialog : public RecordDetailFrame<DeviceTransaction> {
    Q_OBJECT

public:
    DeviceTradeDetailDialog(AppProvider& provider, const DeviceTransaction& transaction,
                            DeviceTradeActions actions, QWidget* parent = nullptr);

    // The transaction as the provider holds it now, else as opened.
    DeviceTransaction currentTransaction() const { return current(); }

    // The "Bilgiler" rows of a transaction for the device form's fields (all of them; the
    // dialog's own selection is applied here).
    static DetailRows detailRows(const DeviceTransaction& transaction,
                                 const QList<FormFieldDefinition>& fields);
};

} // namespace selvano
