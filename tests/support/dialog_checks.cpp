/*
 * Presses a detail dialog's delete button with the fake confirmer primed, then checks the
 * question, the button state while asked, what is listed, the message bar and whether the dialog
 * closed. A failing removal is forced by dropping a table before the click.
 */
#include "dialog_checks.h"

#include "stored_rows.h"
#include "test_support.h"
#include "widgets/message_bar.h"
#include "widgets/theme.h"

#include <QPushButton>
#include <QTest>

namespace selvano::test {

void checkDetailDelete(FakePlatform& platform, QPointer<QWidget> dialog, bool answer, bool fails,
                       const DetailDelete& expected) {
    QVERIFY(dialog);
    auto* button = childNamed<QPushButton>(dialog.data(), QStringLiteral("deleteRecordButton"));
    QVERIFY(button);
    platform.confirmer.answer = answer;
    // The first confirm takes the queued true and the second falls back to answer false. So when
    // fails is set, the caller's answer is overridden.
    if (fails) {
        // A failed removal asks again; the second answer is "İptal".
        platform.confirmer.queued = {true};
        platform.confirmer.answer = false;
    }
    bool enabledWhileAsked = true;
    // The hook runs while the question is open and records whether the button was still enabled.
    // It captures locals by reference, so it is cleared right after the click.
    platform.confirmer.whileAsked = [&](const ConfirmOptions&) {
        enabledWhileAsked = button->isEnabled();
    };
    if (fails)
        execSql("DROP TABLE " + expected.dropTable);
    MessageBar::clearLastMessage();
    QTest::mouseClick(button, Qt::LeftButton);
    platform.confirmer.whileAsked = nullptr;

    QCOMPARE(platform.confirmer.asked.size(), fails ? 2 : 1);
    const ConfirmOptions asked = platform.confirmer.asked.first();
    QCOMPARE(asked.title, QStringLiteral("Kaydı Sil"));
    QCOMPARE(asked.message, expected.question);
    QCOMPARE(asked.cancelText, QStringLiteral("İptal"));
    QCOMPARE(asked.confirmText, QStringLiteral("Sil"));
    QCOMPARE(asked.confirmColor, QColor(material::kRed));
    // A second press while the question is open asks nothing more.
    QVERIFY(!enabledWhileAsked);

    const bool deleted = answer && !fails;
    // The count is only checked without a forced failure, because the dropped table cannot be
    // listed.
    if (!fails)
        QCOMPARE(expected.listed(), qsizetype(deleted ? 0 : 1));
    if (deleted) {
        // The dialog may be destroyed later from the event loop, so this waits until the QPointer
        // becomes null.
        QTRY_VERIFY(!dialog);
        QCOMPARE(MessageBar::lastMessage().text, expected.deletedMessage);
        return;
    }
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(button->isEnabled());
    if (fails)
        QVERIFY2(MessageBar::lastMessage().text.startsWith(expected.failurePrefix),
                 qPrintable(MessageBar::lastMessage().text));
    else
        QCOMPARE(MessageBar::lastMessage().text, QString());
    // Closing here keeps the dialog from staying open into the caller's next steps.
    dialog->close();
}

} // namespace selvano::test
