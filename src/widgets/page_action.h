#pragma once

#include "utils/app_error.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <utility>

namespace selvano {

// Runs a page action so that no exception leaves the slot that runs it. A failure shows
// failurePrefix + the error text on red in the message bar of context's window, unless
// context was destroyed meanwhile (the page is no longer shown). Returns true when f finished.
template <class F> bool guardedOk(QWidget* context, const QString& failurePrefix, F&& f) {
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
        showMessage(alive, failurePrefix + error, QColor(material::kRed));
    return false;
}

template <class F> void guarded(QWidget* context, const QString& failurePrefix, F&& f) {
    guardedOk(context, failurePrefix, std::forward<F>(f));
}

// For actions whose failure the user is not told about; true when f finished.
template <class F> bool guardedSilent(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace selvano
