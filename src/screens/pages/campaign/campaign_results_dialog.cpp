/*
 * Shows a window-modal summary of a campaign run. The sent and failed counts appear in green and
 * red, a grey not-sent count appears only when above zero, and an OK button accepts the dialog.
 * The dialog is parented to the given widget and returned once opened, with focus on OK.
 */
#include "screens/pages/campaign/campaign_results_dialog.h"

#include "widgets/dialog_opening.h"
#include "widgets/form_layout.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

QDialog* showCampaignResults(QWidget* over, int sent, int failed, int notSent) {
    const QString title = QStringLiteral("Kampanya Sonuçları");
    auto* dialog = new QDialog(over);
    dialog->setObjectName(QStringLiteral("campaignResultsDialog"));
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(320);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(makeDialogTitle(dialog, title, QStringLiteral("campaignResultsTitle"), 16));
    auto addCount = [&](const QString& caption, int count, QRgb color, const QString& name) {
        QLabel* label = makeTextLabel(dialog, caption + QString::number(count), name, 12);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor(color))));
        column->addWidget(label);
    };
    addCount(QStringLiteral("Gönderilen: "), sent, material::kGreen,
             QStringLiteral("campaignSentText"));
    addCount(QStringLiteral("Başarısız: "), failed, material::kRed,
             QStringLiteral("campaignFailedText"));
    // A zero not-sent count leaves its line out; the sent and failed lines show even at zero.
    if (notSent > 0)
        addCount(QStringLiteral("Gönderilmeyen: "), notSent, material::kGrey,
                 QStringLiteral("campaignNotSentText"));

    auto* ok = new QPushButton(QStringLiteral("Tamam"), dialog);
    ok->setObjectName(QStringLiteral("campaignResultsOk"));
    // As the default button, OK also answers Enter.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    column->addSpacing(8);
    column->addLayout(buttons);

    openWindowModal(dialog);
    // Focus is set after opening, so keyboard input goes to OK at once.
    ok->setFocus();
    return dialog;
}

} // namespace selvano
