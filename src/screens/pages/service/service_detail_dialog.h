#pragma once

#include "models/device.h"
#include "models/form_field_definition.h"
#include "services/roll_receipt.h"
#include "widgets/record_detail_dialog.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace selvano {

class AppProvider;

// "Hizmet Detayı": a service job's rows, its status chips (each choice stored at once), the
// actions "WhatsApp Gönder", "Fiş Yazdır" and "Kaydı Sil", and the templates of its status.
// Rebuilt at every change of the provider from the job as the provider now holds it.
class ServiceDetailDialog : public RecordDetailDialog {
    Q_OBJECT

public:
    // openEdit runs after the dialog has closed, for the job as shown; none opens the service
    // edit dialog.
    ServiceDetailDialog(AppProvider& provider, const Device& device, QWidget* parent = nullptr,
                        std::function<void(const Device&)> openEdit = {});

    // Opens it without waiting; it deletes itself when closed.
    static ServiceDetailDialog* showFor(AppProvider& provider, const Device& device,
                                        QWidget* parent = nullptr,
                                        std::function<void(const Device&)> openEdit = {});

    // The job as the provider holds it now, else as opened.
    Device currentDevice() const;

    // The rows of the "Bilgiler" box for a job and the service form's fields.
    static DetailRows detailRows(const Device& device, const QList<FormFieldDefinition>& fields);

    // The receipt of the job's status, as "Fiş Yazdır" prints it. Throws on a failed build.
    static ReceiptDocument buildReceipt(AppProvider& provider, const Device& device,
                                        const QList<FormFieldDefinition>& fields);

private:
    DetailContent build();
    void chooseStatus(const QString& key);
    void sendWhatsapp();
    void printReceipt();
    void deleteRecord();
    void edit();
    QWidget* buildTemplateEditor(const Device& device);

    AppProvider& m_provider;
    Device m_opened;
    QList<FormFieldDefinition> m_fields;
    std::function<void(const Device&)> m_openEdit;
};

} // namespace selvano
