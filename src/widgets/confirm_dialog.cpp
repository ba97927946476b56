#include "widgets/confirm_dialog.h"

#include "platform/seam.h"
#include "widgets/page_action.h"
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

ConfirmDialog::ConfirmDialog(const ConfirmOptions& question, QWidget* parent)
    : QDialog(parent), m_title(new QLabel(question.title, this)),
      m_message(new QLabel(question.message, this)),
      m_cancel(new QPushButton(question.cancelText, this)),
      m_confirm(new QPushButton(question.confirmText, this)) {
    setObjectName(QStringLiteral("confirmDialog"));
    setModal(true);
    // The title bar repeats the title; only the label inside is sure to draw its emoji.
    setWindowTitle(question.title);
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
    messageFont.setBold(question.messageBold);
    m_message->setFont(messageFont);
    if (question.messageColor.isValid())
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(question.messageColor)));

    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_confirm->setObjectName(QStringLiteral("confirmAccept"));
    if (question.confirmColor.isValid()) {
        styleFilledButton(m_confirm, question.confirmColor, Qt::white, question.confirmBold);
    } else if (question.confirmBold) {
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

bool DialogConfirmer::confirm(QWidget* parent, const ConfirmOptions& question) {
    ConfirmDialog dialog(question, parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

bool confirm(QWidget* parent, const ConfirmOptions& question) {
    return confirmer().confirm(parent, question);
}

bool confirmThenRun(QWidget* context, const ConfirmOptions& question, const QString& failurePrefix,
                    const std::function<void()>& act) {
    QPointer<QWidget> alive(context);
    auto ask = [&] {
        bool yes = false;
        guardedSilent([&] { yes = confirm(context, question); });
        return yes && alive;
    };
    while (ask()) {
        if (guardedOk(context, failurePrefix, act))
            return true;
    }
    return false;
}

Deletion Deletion::asking(const QString& title, const QString& message,
                          const QString& failurePrefix) {
    Deletion d;
    d.question.title = title;
    d.question.message = message;
    d.question.confirmColor = QColor(material::kRed);
    d.failurePrefix = failurePrefix;
    return d;
}

bool confirmedRemoval(QWidget* context, const Deletion& deletion) {
    return confirmThenRun(context, deletion.question, deletion.failurePrefix, [&] {
        if (deletion.remove)
            deletion.remove();
    });
}

Confirmer& confirmer() {
    static DialogConfirmer real;
    return slot().get(real);
}

Confirmer* setConfirmerForTesting(Confirmer* replacement) {
    return slot().setTesting(replacement);
}

} // namespace selvano
