#pragma once

#include "models/device.h"
#include "models/form_field_definition.h"
#include "services/roll_receipt.h"
#include "widgets/record_detail_frame.h"

#include <QList>

#include <functional>

namespace selvano {

class AppProvider;

// "Hizmet Detayı": a service job's rows, its status chips (each choice stored at once), the
// actions "WhatsApp Gönder", "Fiş Yazdır" and "Kaydı Sil", and the templates of its status.
// Rebuilt at every change of the provider from the job as the provider now holds it; the edit
// icon closes it and then edits the job.
class ServiceDetailDialog : public RecordDetailFrame<Device> {
    Q_OBJECT

public:
    // openEdit runs after the dialog has closed, for the job as shown; none opens the service
    // edit dialog.
    ServiceDetailDialog(AppProvider& provider, const Device& device, QWidget* parent = nullptr,
                        std::function<void(const Device&)> openEdit = {});

    // The job as the provider holds it now, else as opened.
    Device currentDevice() const { return current(); }

    // The rows of the "Bilgiler" box for a job and the service form's fields.
    static DetailRows detailRows(const Device& device, const QList<FormFieldDefinition>& fields);

    // The receipt of the job's status, as "Fiş Yazdır" prints it. Throws on a failed build.
    static ReceiptDocument buildReceipt(AppProvider& provider, const Device& device,
                                        const QList<FormFieldDefinition>& fields);

private:
    static DetailFrameConfig<Device> frameConfig(ServiceDetailDialog* dialog, AppProvider& provider,
                                                 std::function<void(const Device&)> openEdit);
};

} // namespace selvano
