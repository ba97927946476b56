#pragma once

#include "utils/app_error.h"
#include "utils/log.h"
#include "widgets/disabled_while_running.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <utility>

namespace selvano {

// Runs a page action so that no exception leaves the slot that runs it. A failure shows
// failurePrefix + the error text on red in the message bar of context's window, unless
// context was destroyed meanwhile (the page is no longer shown), for durationMs. Returns true
// when f finished.
template <class F>
bool guardedOk(QWidget* context, const QString& failurePrefix, F&& f,
               int durationMs = MessageBar::kDefaultDurationMs) {
    const bool hadContext = context != nullptr;
    QPointer<QWidget> alive(context);
    QString error;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        error = errorText(e);
    } catch (...) {
        error = currentErrorText();
    }
    if (!hadContext || alive)
        showMessage(alive, failurePrefix + error, QColor(material::kRed), durationMs);
    return false;
}

template <class F>
void guarded(QWidget* context, const QString& failurePrefix, F&& f,
             int durationMs = MessageBar::kDefaultDurationMs) {
    guardedOk(context, failurePrefix, std::forward<F>(f), durationMs);
}

// An edit dialog's store, run with its save button disabled so that a second press while it
// runs stores nothing; a failure shows failurePrefix + the error on the dialog, which stays
// open (and a focused save button keeps the focus: DisabledWhileRunning). True when the store
// finished.
template <class F>
bool guardedSave(QWidget* dialog, QAbstractButton* saveButton, const QString& failurePrefix,
                 F&& store) {
    if (!saveButton->isEnabled())
        return false;
    const DisabledWhileRunning running(saveButton);
    return guardedOk(dialog, failurePrefix, std::forward<F>(store));
}

// For actions whose failure the user is not told about: the failure is only logged. True when
// f finished.
template <class F> bool guardedSilent(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        logLine(QStringLiteral("Error not shown to the user: ") + currentErrorText());
        return false;
    }
}

} // namespace selvano
