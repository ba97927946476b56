#pragma once

#include "fakes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace selvano::test {

// What a record page's detail dialog shows for "Sil": the kit's question, then the removal.
struct DetailDelete {
    QString dropTable;                 // dropped first, so that the removal fails
    QString question;                  // the question's message
    QString deletedMessage;            // the message after a removal
    QString failurePrefix;             // how a failed removal's message starts
    std::function<qsizetype()> listed; // the records the provider lists now
};

// Presses the open dialog's "Sil" with the question answered `answer` (the removal failing
// when `fails`) and checks the question, the button while it is asked, what is listed, the
// message and whether the dialog stays. A failed check ends the caller's test.
void checkDetailDelete(FakePlatform& platform, QPointer<QWidget> dialog, bool answer, bool fails,
                       const DetailDelete& expected);

} // namespace selvano::test
