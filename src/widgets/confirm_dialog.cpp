#include "widgets/confirm_dialog.h"

#include "platform/seam.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

namespace {
SeamSlot<Confirmer>& slot() {
    static SeamSlot<Confirmer> instance;
    return instance;
}
} // namespace

ConfirmDialog::ConfirmDialog(const ConfirmSpec& spec, QWidget* parent)
    : QDialog(parent), m_title(new QLabel(spec.title, this)),
      m_message(new QLabel(spec.message, this)), m_cancel(new QPushButton(spec.cancelText, this)),
      m_confirm(new QPushButton(spec.confirmText, this)) {
    setObjectName(QStringLiteral("confirmDialog"));
    setModal(true);
    // The title bar repeats the title; only the label inside is sure to draw its emoji.
    setWindowTitle(spec.title);
    setMinimumWidth(360);

    m_title->setObjectName(QStringLiteral("confirmTitle"));
    QFont titleFont = withEmojiFallback(font());
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    m_title->setFont(titleFont);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);

    m_message->setObjectName(QStringLiteral("confirmMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QFont messageFont = withEmojiFallback(font());
    messageFont.setBold(spec.messageBold);
    m_message->setFont(messageFont);
    if (spec.messageColor.isValid())
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(spec.messageColor)));

    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_confirm->setObjectName(QStringLiteral("confirmAccept"));
    if (spec.confirmColor.isValid()) {
        styleFilledButton(m_confirm, spec.confirmColor, Qt::white, spec.confirmBold);
    } else if (spec.confirmBold) {
        QFont bold = m_confirm->font();
        bold.setBold(true);
        m_confirm->setFont(bold);
    }
    // Enter must not delete anything: the safe answer is the default one.
    m_confirm->setAutoDefault(false);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
}

bool DialogConfirmer::confirm(QWidget* parent, const ConfirmSpec& spec) {
    ConfirmDialog dialog(spec, parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool confirm(QWidget* parent, const ConfirmSpec& spec) {
    return confirmer().confirm(parent, spec);
}

Confirmer& confirmer() {
    static DialogConfirmer real;
    return slot().get(real);
}

Confirmer* setConfirmerForTesting(Confirmer* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
