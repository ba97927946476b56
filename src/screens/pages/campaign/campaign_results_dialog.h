#pragma once

class QDialog;
class QWidget;

namespace selvano {

// "Kampanya Sonuçları" over `over`: "Gönderilen: " + sent in green, "Başarısız: " + failed in
// red, after a stop "Gönderilmeyen: " + notSent, and "Tamam", which closes it (Enter and Esc
// close it too). Returns at once; the dialog deletes itself when closed.
QDialog* showCampaignResults(QWidget* over, int sent, int failed, int notSent = 0);

} // namespace selvano
