#pragma once

#include <QDialog>

namespace selvano {

// The two ways the program opens a dialog of its own. Neither waits (no nested event loop:
// the page goes on painting and its slots return), and the dialog deletes itself when closed.
// Only a yes-or-no question (confirm) and the system's dialogs behind the seams wait.

// A dialog that must be answered before the window below is used again (an edit dialog, a
// template editor, the month calendar, a result): window-modal over its parent's window.
template <class Dialog> Dialog* openWindowModal(Dialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// A window that shows something over the page (a record's detail, a report entry, a photo):
// not Qt-modal, so what opens from it (an edit, print or save dialog) keeps its own clicks; a
// detail dialog blocks the window below itself and closes on a press there.
template <class Dialog> Dialog* showDetailWindow(Dialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

} // namespace selvano
