/*
 * Tests the program's widget kit and platform layer by driving real Qt widgets under the program's
 * theme, which initTestCase applies once before any other slot runs. Most slots send real mouse,
 * key, input-method, clipboard or drag events and then check the result, often by grabbing the
 * widget and counting pixels by grey level, colour or alpha. FakePlatform swaps the platform seams
 * (clock, confirmer, dialogs, pickers, preferences, image loader) for as long as it lives, so
 * timers and dialogs run only when the test drives them. Each slot ending in _data fills the
 * columns and rows that QFETCH reads in the slot of the same name. The helpers in the anonymous
 * namespace build a one-shot loopback HTTP server and PNG bytes for the network image loader, and
 * ConfirmOptions for the confirm tests.
 */
#include "fakes.h"
#include "test_support.h"

#include "platform/desktop/desktop_platform.h"
#include "utils/app_error.h"
#include "widgets/chip.h"
#include "widgets/confirm_dialog.h"
#include "widgets/disabled_while_running.h"
#include "widgets/flow_layout.h"
#include "widgets/icons.h"
#include "widgets/layout_button.h"
#include "widgets/message_bar.h"
#include "widgets/multi_line_input.h"
#include "widgets/page_action.h"
#include "widgets/theme.h"

#include <QCalendarWidget>
#include <QFontDatabase>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using namespace selvano;
using selvano::test::FakePlatform;
using selvano::test::LogCapture;
using selvano::test::PastedData;
using selvano::test::settleEvents;
using selvano::test::whenDialogShows;

// These declarations let std::function<void()> and PastedData live in a QVariant, which QTest
// needs before they can be data columns, as in guardedShowsPrefixAndError_data and
// multiLineInputTakesOnlyPlainText_data.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(selvano::test::PastedData)

namespace {

// A one-request HTTP server on the loopback with a canned answer.
class CannedHttpServer : public QTcpServer {
public:
    // Answers each connection once: when a chunk read from the socket holds the blank line that
    // ends the HTTP headers, the whole canned reply is written and the socket closes. Any request
    // path gets the same reply.
    explicit CannedHttpServer(QByteArray response) : m_response(std::move(response)) {
        // No port is given, so the system picks a free one, and serverPort() reports it
        // afterwards; url() and the "nobody listening" row both read it from there.
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // The pending socket belongs to the server, so it goes away with the server at the end
            // of the test.
            QTcpSocket* socket = nextPendingConnection();
            // The socket is the connection's context, so this handler stops once the socket is
            // destroyed. A chunk without the end of the headers is ignored and the handler waits
            // for the next one.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                // disconnectFromHost closes only after the written reply has gone out, so the
                // client reads the whole body; the reply also says Connection: close.
                socket->write(m_response);
                socket->disconnectFromHost();
            });
        });
    }
    // Points at the loopback address on the chosen port. The path is only there for a realistic
    // URL, because the server never looks at it.
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/thumb.png").arg(serverPort()));
    }

private:
    // The bytes sent back verbatim to every request, status line included.
    QByteArray m_response;
};

// Builds an HTTP/1.1 reply whose Content-Length is the body's byte count. It always claims
// image/png, so a "404 Not Found" reply with a valid 4×4 PNG body, or a "200 OK" reply with an
// HTML body, has to be refused by the loader on the status or on the decoded content, not on the
// header.
QByteArray httpResponse(const QByteArray& status, const QByteArray& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Encodes a solid-colour image as PNG bytes in memory. The loader must decode them back to the
// same size, for example 16×9 for the "png" row of webImageLoaderAnswers_data.
QByteArray pngBytes(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes into bytes, so the PNG lands in the array that is returned.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds the options of a confirm question. The message is the same for every caller, the colour
// comes in as a QRgb and is wrapped in a QColor, and the bold text is off unless asked for.
ConfirmOptions question(const QString& title, const QString& confirmText, QRgb color,
                        bool bold = false) {
    ConfirmOptions options;
    options.title = title;
    options.message = QStringLiteral("Devam etmek istediğinize emin misiniz?");
    options.confirmText = confirmText;
    options.confirmColor = QColor(color);
    options.confirmBold = bold;
    return options;
}

} // namespace

// Each private slot is one test that QtTest runs in the order declared; a slot with a _data twin
// runs once per row of that twin.
class TestWidgetsKit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openDropdownShowsItsCurrentEntry();
    void closedDropdownDrawsItsArrowOnWhite();

    void messageBarShowsReplacesAndHides();
    void messageBarFoundFromAnyWidgetOfTheWindow();
    void messageBarCoversNoControl_data();
    void messageBarCoversNoControl();
    void onlyTheFocusedInputShowsACursor_data();
    void onlyTheFocusedInputShowsACursor();

    void confirmDialogAnswers_data();
    void confirmDialogAnswers();
    void confirmDialogDrawsEmojiTitle();
    void fakeConfirmerRecordsAndAnswersInOrder();

    void guardedShowsPrefixAndError_data();
    void guardedShowsPrefixAndError();
    void disabledButtonGetsItsFocusBack_data();
    void disabledButtonGetsItsFocusBack();

    void flowLayoutWraps_data();
    void flowLayoutWraps();
    void chipClick_data();
    void chipClick();
    void layoutButtonHoldsItsTextsAndPresses_data();
    void layoutButtonHoldsItsTextsAndPresses();

    void iconNamesBecomeOneGlyph_data();
    void iconNamesBecomeOneGlyph();
    void themeUsesRobotoAndFusion();
    void lineInputKeepsOneLine_data();
    void lineInputKeepsOneLine();
    void lineInputSaysWhenATextIsCut_data();
    void lineInputSaysWhenATextIsCut();
    void multiLineInputTakesOnlyPlainText_data();
    void multiLineInputTakesOnlyPlainText();

    void fakePlatformReplacesAndRestoresSeams();
    void clockTimersRunOnTheClock();
    void saveContentIsWrittenOrRefused();
    void saveExtensionAndPickFilter_data();
    void saveExtensionAndPickFilter();
    void fakesRecordTheirRequests();
    void fakePrintPaintsThePageSize();
    void desktopDatePickerOpensInsideItsRange_data();
    void desktopDatePickerOpensInsideItsRange();

    void webImageLoaderAnswers_data();
    void webImageLoaderAnswers();
    void webImageLoaderSkipsADestroyedContext();
};

// Runs once before every other slot, so every widget below is built and drawn with the program's
// style sheet, palette and fonts.
void TestWidgetsKit::initTestCase() {
    // Test mode moves QStandardPaths to test locations, so settings or files written by a test
    // stay out of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    applyTheme(*qApp);
}

// The current entry of an open dropdown list is readable: its text stands out from its
// highlight (not white on white).
void TestWidgetsKit::openDropdownShowsItsCurrentEntry() {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItems({QStringLiteral("Servise Alındı"), QStringLiteral("Tamamlandı")});
    // Row 1 is current before the popup opens, so the popup opens on the entry under test.
    combo->setCurrentIndex(1);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex current = view->model()->index(1, 0);
    // The row is made both current and selected by hand, so it is drawn in its highlighted state
    // whatever the mouse is over.
    view->setCurrentIndex(current);
    view->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    // Only the row's own rectangle is grabbed, so the scan below sees that row and nothing else of
    // the list.
    const QImage row = view->viewport()->grab(view->visualRect(current)).toImage();
    int darkest = 255;
    int lightest = 0;
    // Finds the darkest and lightest grey in the row. With dark text on a light highlight, or
    // light text on a dark one, the two lie far apart. White text on a white highlight makes them
    // nearly equal.
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x) {
            const int grey = qGray(row.pixel(x, y));
            darkest = std::min(darkest, grey);
            lightest = std::max(lightest, grey);
        }
    // A spread of more than 120 of 255 grey levels counts as readable: darkest 40 and lightest 230
    // pass with 190, while 250 and 255 fail with 5. The message shows both ends when it fails.
    QVERIFY2(lightest - darkest > 120,
             qPrintable(QStringLiteral("%1..%2").arg(darkest).arg(lightest)));
    // Closes the popup so it doesn't stay open while the window is destroyed.
    combo->hidePopup();
}

// The toolkit's own drop-down button drew a dark corner into the white box of every dropdown;
// the theme draws only the arrow.
void TestWidgetsKit::closedDropdownDrawsItsArrowOnWhite() {
    QWidget window;
    auto* combo = new QComboBox(&window);
    combo->addItem(QStringLiteral("Nakit"));
    // The fixed 220×38 box makes the pixel regions below land in the same place on every run.
    combo->setGeometry(10, 10, 220, 38);
    window.resize(300, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = combo->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    int cornerDarkest = 255;
    // Scans the lower right corner, where the drop-down button sits, keeping 3 pixels clear of the
    // frame. At 220×38 these are rows 28 to 34 and columns 192 to 216.
    for (int y = h - 10; y < h - 3; ++y)
        for (int x = w - 28; x < w - 3; ++x)
            cornerDarkest = std::min(cornerDarkest, qGray(image.pixel(x, y)));
    // Every pixel there stays lighter than grey 200, so no dark block is drawn under the arrow.
    QVERIFY2(cornerDarkest > 200, qPrintable(QString::number(cornerDarkest)));
    int arrowDarkest = 255;
    // Scans a band 9 rows high around the middle, where the arrow is drawn. At 38 pixels high
    // these are rows 15 to 23, over columns 196 to 215.
    for (int y = h / 2 - 4; y <= h / 2 + 4; ++y)
        for (int x = w - 24; x < w - 4; ++x)
            arrowDarkest = std::min(arrowDarkest, qGray(image.pixel(x, y)));
    // At least one pixel darker than grey 140 proves the arrow itself is still drawn.
    QVERIFY2(arrowDarkest < 140, qPrintable(QString::number(arrowDarkest)));
}

void TestWidgetsKit::messageBarShowsReplacesAndHides() {
    // The FakePlatform clock drives the bar's hiding timers, so they fire only on advance() below
    // and never on the real clock.
    FakePlatform platform;
    QWidget window;
    window.resize(600, 400);
    auto* page = new QLineEdit(&window);
    // The bar is a child of the window, and showMessage is given the line edit. This checks that
    // the bar is reached from another widget of the same window.
    auto* bar = new MessageBar(&window);
    window.show();

    showMessage(page, QStringLiteral("Ürün eklendi"), QColor(material::kGreen), 150);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("Ürün eklendi"));
    QCOMPARE(bar->color(), QColor(material::kGreen));
    // The bar's bottom row is the window's last row, so it sits at the foot.
    QCOMPARE(bar->geometry().bottom(), window.height() - 1); // at the foot, full width
    QCOMPARE(bar->width(), window.width());

    // The next message takes the bar over and starts its own time.
    showMessage(page, QStringLiteral("Hata: Exception: x"), QColor(material::kRed), 300);
    QCOMPARE(bar->text(), QStringLiteral("Hata: Exception: x"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Hata: Exception: x"));
    QCOMPARE(MessageBar::lastMessage().durationMs, 300);
    // Trace of the second message's 300 ms: after 200 ms the first message's 150 ms has passed,
    // but its timer must not hide the newer message.
    platform.clock.advance(std::chrono::milliseconds(200)); // past the first message's 150 ms
    QVERIFY(bar->isVisible());
    // At 299 ms the bar is still showing.
    platform.clock.advance(std::chrono::milliseconds(99));
    QVERIFY(bar->isVisible());
    // At exactly 300 ms the bar hides.
    platform.clock.advance(std::chrono::milliseconds(1));
    QVERIFY(!bar->isVisible());

    // Without a colour or duration, lastMessage records the default duration and an invalid
    // colour.
    showMessage(page, QStringLiteral("Şablonlar kaydedildi"));
    QCOMPARE(MessageBar::lastMessage().durationMs, MessageBar::kDefaultDurationMs);
    QVERIFY(!MessageBar::lastMessage().color.isValid());
}

void TestWidgetsKit::messageBarFoundFromAnyWidgetOfTheWindow() {
    FakePlatform platform;
    QWidget mainWindow, otherWindow;
    auto* mainBar = new MessageBar(&mainWindow);
    auto* otherBar = new MessageBar(&otherWindow); // made later: the fallback
    auto* deep = new QLabel(new QWidget(new QWidget(&mainWindow)));
    QDialog dialog(&mainWindow);
    auto* inDialog = new QPushButton(&dialog);

    // A widget three levels down finds the bar of its own top window.
    QCOMPARE(MessageBar::find(deep), mainBar);
    QCOMPARE(MessageBar::find(inDialog), mainBar); // a dialog reports on its owner's bar
    // With no widget, find gives the bar made last, otherBar, not mainBar.
    QCOMPARE(MessageBar::find(nullptr), otherBar);

    // Deleting both bars leaves find with nothing, so it returns null even for a widget of the
    // window.
    delete otherBar;
    delete mainBar;
    QCOMPARE(MessageBar::find(deep), static_cast<MessageBar*>(nullptr));
    // Showing a message with no bar left must still record it in lastMessage, and it must not
    // crash.
    showMessage(deep, QStringLiteral("Video açılamadı"));
    QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("Video açılamadı"));
}

// A message covers nothing the user may press next and moves nothing: the last control at
// the foot of the window (a list's last row, the rail's search button) stays where it was and
// clear of the bar, in a plain window and in a main window alike.
void TestWidgetsKit::messageBarCoversNoControl_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::newRow("window with a layout") << false;
    QTest::newRow("main window") << true;
}

void TestWidgetsKit::messageBarCoversNoControl() {
    QFETCH(bool, mainWindow);
    FakePlatform platform;
    // The pointer owns whichever window this row builds; content and the button are children of it
    // and are deleted with it.
    std::unique_ptr<QWidget> window;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the button down to the window's foot, where the bar appears.
    column->addStretch(1);
    auto* last = new QPushButton(QStringLiteral("Arama"), content);
    column->addWidget(last);
    if (mainWindow) {
        // In the main-window row the content is the central widget; in the other row it sits in a
        // plain vertical layout.
        auto* main = new QMainWindow;
        main->setCentralWidget(content);
        window.reset(main);
    } else {
        window = std::make_unique<QWidget>();
        auto* outer = new QVBoxLayout(window.get());
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(content);
    }
    auto* bar = new MessageBar(window.get());
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Measures the button in window coordinates on every call, so any shift caused by the bar
    // shows up as a different rectangle.
    const auto at = [&] { return QRect(last->mapTo(window.get(), QPoint(0, 0)), last->size()); };
    const QRect before = at();

    showMessage(last, QStringLiteral("Ürün eklendi"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().bottom(), window->height() - 1);
    // The button stays where it was while the bar is shown, and the next check requires that they
    // don't overlap.
    QCOMPARE(at(), before);
    QVERIFY2(!bar->geometry().intersects(at()), qPrintable(QStringLiteral("bar top %1, button "
                                                                          "bottom %2")
                                                               .arg(bar->geometry().top())
                                                               .arg(at().bottom())));
    // The control under the bar's edge takes the click.
    QSignalSpy clicked(last, &QPushButton::clicked);
    // A click on the button reaches it and emits clicked exactly once, so the bar takes no input
    // meant for the control.
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);

    // A text too long for the line shows whole in its tooltip.
    const QString longText = QStringLiteral("Silinirken hata oluştu: ") + QString(300, QChar('x'));
    showMessage(last, longText);
    QCOMPARE(bar->text(), longText);
    // The text label is found by its object name, so renaming it in MessageBar breaks this test.
    auto* label = bar->findChild<QLabel*>(QStringLiteral("messageBarText"));
    QVERIFY(label);
    QVERIFY(label->toolTip().contains(longText));
    // The label is at least as tall as its size hint, so the one line of the long text isn't cut
    // off top or bottom.
    QVERIFY(label->height() >= label->sizeHint().height());
    bar->hide();
    // Hiding the bar doesn't move the button either.
    QCOMPARE(at(), before);
}

// Only the focused input shows a text cursor, with its focus border; a multi-line input the
// focus left draws none, also after a key reached it without the focus.
void TestWidgetsKit::onlyTheFocusedInputShowsACursor_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("clicked elsewhere") << "click";
    QTest::newRow("left by Tab") << "tab";
    QTest::newRow("a key reached it unfocused") << "key";
}

void TestWidgetsKit::onlyTheFocusedInputShowsACursor() {
    QFETCH(QString, how);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QList<QPlainTextEdit*> edits;
    for (int i = 0; i < 3; ++i) {
        auto* edit = new QPlainTextEdit(&window);
        // Tab moves the focus instead of inserting a tab character; the "tab" row depends on this.
        edit->setTabChangesFocus(true);
        edit->setFixedHeight(60);
        column->addWidget(edit);
        edits << edit;
    }
    auto* line = new QLineEdit(&window);
    column->addWidget(line);
    window.resize(400, 320);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Dark pixels where the input's cursor is drawn (the inputs hold no text).
    const auto cursorPixels = [](QPlainTextEdit* edit) {
        const QImage image = edit->viewport()->grab().toImage();
        const QRect r = edit->cursorRect() & image.rect();
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // Each edit goes through the row's step: a click focuses it; Tab focuses it and then leaves
    // it; End is sent to the edit while the line edit holds the focus.
    for (QPlainTextEdit* edit : edits) {
        if (how == QStringLiteral("click")) {
            QTest::mouseClick(edit->viewport(), Qt::LeftButton);
        } else if (how == QStringLiteral("tab")) {
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_Tab);
        } else {
            line->setFocus();
            QTest::keyClick(edit, Qt::Key_End);
        }
    }
    // With the focus on the line edit, none of the three edits may draw a single cursor pixel.
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    for (QPlainTextEdit* edit : edits)
        QCOMPARE(cursorPixels(edit), 0);

    // Clicking the middle edit focuses it; only it may then show a cursor.
    QPlainTextEdit* focused = edits[1];
    QTest::mouseClick(focused->viewport(), Qt::LeftButton);
    QTRY_VERIFY(focused->hasFocus());
    QTRY_VERIFY(cursorPixels(focused) > 0); // it blinks: on right after the click
    for (QPlainTextEdit* edit : {edits[0], edits[2]})
        QCOMPARE(cursorPixels(edit), 0);
    // Its border in the focus colour, the others' in the outline's.
    const auto borderColour = [](QPlainTextEdit* edit) {
        return QColor(edit->grab().toImage().pixel(0, edit->height() / 2));
    };
    QCOMPARE(borderColour(focused), QColor(scheme::kPrimary));
    QVERIFY(borderColour(edits[0]) != QColor(scheme::kPrimary));
}

void TestWidgetsKit::confirmDialogAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    // Only the confirm button answers true. Cancel, Escape, closing the window and Return all give
    // false, so a Return press must never count as confirming.
    QTest::newRow("confirm button") << "confirm" << true;
    QTest::newRow("cancel button") << "cancel" << false;
    QTest::newRow("escape key") << "escape" << false;
    QTest::newRow("window closed") << "close" << false;
    QTest::newRow("enter key") << "enter" << false;
}

void TestWidgetsKit::confirmDialogAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, expected);
    // With no confirmer installed for testing, confirm() below opens the real ConfirmDialog, which
    // the callback then finds and drives.
    setConfirmerForTesting(nullptr);
    const ConfirmOptions options = question(QStringLiteral("Yedeklemeyi Geri Yükle"),
                                            QStringLiteral("Geri Yükle"), material::kBlue);
    QString seenCancel, seenConfirm, seenTitle;
    // The callback gets the modal dialog once it shows. It reads the title and both button texts
    // by object name, then closes the dialog the way the row says.
    whenDialogShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<ConfirmDialog*>(modal);
        QVERIFY(dialog);
        seenTitle = dialog->findChild<QLabel*>("confirmTitle")->text();
        auto* cancel = dialog->findChild<QPushButton*>("confirmCancel");
        auto* accept = dialog->findChild<QPushButton*>("confirmAccept");
        seenCancel = cancel->text();
        seenConfirm = accept->text();
        if (how == "confirm")
            accept->click();
        else if (how == "cancel")
            cancel->click();
        else if (how == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (how == "enter")
            QTest::keyClick(dialog, Qt::Key_Return);
        else
            dialog->close();
    });
    QWidget parent;
    // confirm() blocks until the dialog is closed and returns its answer; the texts seen in the
    // callback are checked after it.
    QCOMPARE(confirm(&parent, options), expected);
    QCOMPARE(seenTitle, QStringLiteral("Yedeklemeyi Geri Yükle"));
    QCOMPARE(seenCancel, QStringLiteral("İptal"));
    QCOMPARE(seenConfirm, QStringLiteral("Geri Yükle"));
}

void TestWidgetsKit::confirmDialogDrawsEmojiTitle() {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        QSKIP("the colour emoji font is not installed");
    ConfirmOptions options;
    options.title = QStringLiteral("⚠️ SON UYARI ⚠️");
    options.confirmText = QStringLiteral("SİL");
    ConfirmDialog dialog(options);
    // Sizes the label to its text before the grab, so the whole title is in the picture.
    dialog.titleLabel()->adjustSize();
    const QImage image = dialog.titleLabel()->grab().toImage();
    // The text is dark grey; only the emoji bring strongly coloured (yellow) pixels.
    int coloured = 0;
    // Counts pixels whose HSV saturation and value are both above 150 of 255. More than 20 such
    // pixels mean the emoji were drawn in colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).hsvSaturation() > 150 &&
                image.pixelColor(x, y).value() > 150)
                ++coloured;
    QVERIFY2(coloured > 20, qPrintable(QString::number(coloured)));
}

void TestWidgetsKit::fakeConfirmerRecordsAndAnswersInOrder() {
    FakePlatform platform;
    // Queued answers are used first, in order, and then the fixed answer. Trace: call 1 gives true
    // from the queue, call 2 gives false from the queue, call 3 gives true from the answer.
    platform.confirmer.queued = {true, false};
    platform.confirmer.answer = true;
    const ConfirmOptions first =
        question(QStringLiteral("Verileri Sıfırla"), QStringLiteral("Onayla"), material::kOrange);
    const ConfirmOptions second = question(QStringLiteral("⚠️ SON UYARI ⚠️"),
                                           QStringLiteral("SİL"), material::kRed, true);
    // Every call is answered without a dialog, so a null parent is enough.
    QCOMPARE(confirm(nullptr, first), true);
    QCOMPARE(confirm(nullptr, second), false);
    QCOMPARE(confirm(nullptr, first), true);
    // The confirmer records every options it was asked, in call order, so index 1 is the second
    // question with its red, bold confirm button.
    QCOMPARE(platform.confirmer.asked.size(), 3);
    QCOMPARE(platform.confirmer.asked[1].confirmText, QStringLiteral("SİL"));
    QCOMPARE(platform.confirmer.asked[1].confirmColor, QColor(material::kRed));
    QCOMPARE(platform.confirmer.asked[1].confirmBold, true);
}

void TestWidgetsKit::guardedShowsPrefixAndError_data() {
    QTest::addColumn<std::function<void()>>("action");
    QTest::addColumn<bool>("destroyPage");
    QTest::addColumn<QString>("error"); // empty: the action succeeds
    QTest::addColumn<bool>("shown");
    // An AppError's own message reaches the user verbatim after the prefix.
    QTest::newRow("own error") << std::function<void()>([] {
        throw AppError(QStringLiteral("Veritabanı dosyası bulunamadı"));
    }) << false << "Veritabanı dosyası bulunamadı"
                               << true;
    QTest::newRow("library error")
        << std::function<void()>([] { throw std::runtime_error("disk full"); }) << false
        << "disk full" << true;
    // A thrown value that is no exception at all is reported as "Unknown error".
    QTest::newRow("not an exception")
        << std::function<void()>([] { throw 42; }) << false << "Unknown error" << true;
    // A successful action returns true, shows nothing and logs nothing.
    QTest::newRow("success") << std::function<void()>([] {}) << false << QString() << false;
    // The action deletes the page before it throws. guardedOk still returns false but shows
    // nothing, because the page it would report on is gone.
    QTest::newRow("page gone before the failure")
        << std::function<void()>([] { throw AppError(QStringLiteral("x")); }) << true << "x"
        << false;
    // What only names a class, or calls itself an exception, tells the user nothing.
    QTest::newRow("out of memory") << std::function<void()>([] { throw std::bad_alloc(); }) << false
                                   << "bellek yetersiz" << true;
    // Calling an empty std::function throws std::bad_function_call, whose what() text is left to
    // the library, so the generic message in this row is shown instead.
    QTest::newRow("error naming its class")
        << std::function<void()>([] { std::function<void()>()(); }) << false
        << "beklenmeyen bir hata oluştu" << true;
    // A what() text that carries a library's exception name is replaced with the same generic
    // message.
    QTest::newRow("error calling itself an exception") << std::function<void()>([] {
        throw std::runtime_error("[json.exception.parse_error.101] parse error");
    }) << false << "beklenmeyen bir hata oluştu" << true;
}

// guarded shows a failure on the page's bar unless the page is gone; guardedSilent shows
// nothing and logs what it swallowed.
void TestWidgetsKit::guardedShowsPrefixAndError() {
    QFETCH(std::function<void()>, action);
    QFETCH(bool, destroyPage);
    QFETCH(QString, error);
    QFETCH(bool, shown);
    // The bar must show the prefix followed by the error column, and only in rows marked shown.
    const QString expectedMessage =
        shown ? QStringLiteral("Yedekleme oluşturulurken hata: ") + error : QString();
    // Success is exactly the rows with an empty error; the same value is expected from guardedOk
    // and from guardedSilent.
    const bool expectedOk = error.isEmpty();
    FakePlatform platform;
    QWidget window;
    auto* bar = new MessageBar(&window);
    // QPointer turns null once the action deletes the page, which is how guardedOk can tell the
    // page is gone before it reports.
    QPointer<QWidget> page = new QWidget(&window);
    // The lambda first deletes the page if the row asks for it, then runs the action, so the
    // failure happens after the page is gone.
    const bool ok = guardedOk(page, QStringLiteral("Yedekleme oluşturulurken hata: "), [&] {
        if (destroyPage)
            delete page;
        action();
    });
    QCOMPARE(ok, expectedOk);
    // In rows that show nothing, the last message must be empty, so nothing reached any bar.
    QCOMPARE(MessageBar::lastMessage().text, expectedMessage);
    if (!expectedMessage.isEmpty()) {
        QCOMPARE(bar->text(), expectedMessage);
        QCOMPARE(bar->color(), QColor(material::kRed));
    }
    // The capture collects log lines only from here on, so the guardedOk call above adds nothing
    // to it.
    LogCapture log;
    // guardedSilent runs the bare action without the page. On failure it logs one line with the
    // same error text as the user would see, "bellek yetersiz" for the bad_alloc row for example,
    // and on success it logs nothing.
    QCOMPARE(guardedSilent(action), expectedOk);
    QCOMPARE(log.lines(),
             expectedOk ? QStringList() : QStringList{"Error not shown to the user: " + error});
}

void TestWidgetsKit::disabledButtonGetsItsFocusBack_data() {
    QTest::addColumn<bool>("pressedWithFocus");
    QTest::addColumn<QString>("actionFocuses"); // empty: the action leaves the focus alone
    QTest::addColumn<bool>("hideButton");
    QTest::addColumn<QString>("focusAfter");
    // The button had the focus and nothing moved it during the scope, so the focus comes back to
    // save.
    QTest::newRow("from the keyboard: back on the button") << true << "" << false << "save";
    // The action put the focus on the input, and it stays there.
    QTest::newRow("the action chose an input: it stays there")
        << true << "input" << false << "input";
    // A hidden button can't take the focus back, so it stays on next.
    QTest::newRow("the button went out of sight") << true << "" << true << "next";
    // The focus was on the input all along, and disabling save changes nothing.
    QTest::newRow("a button without the focus takes none") << false << "" << false << "input";
}

// A disabled button hands the focus to the next widget; at the end of the scope it comes back
// only where nothing else asked for it.
void TestWidgetsKit::disabledButtonGetsItsFocusBack() {
    QFETCH(bool, pressedWithFocus);
    QFETCH(QString, actionFocuses);
    QFETCH(bool, hideButton);
    QFETCH(QString, focusAfter);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* input = new QLineEdit(&window);
    input->setObjectName(QStringLiteral("input"));
    auto* save = new QPushButton(QStringLiteral("Kaydet"), &window);
    save->setObjectName(QStringLiteral("save"));
    auto* next = new QPushButton(QStringLiteral("Sonraki"), &window);
    next->setObjectName(QStringLiteral("next"));
    for (QWidget* w :
         {static_cast<QWidget*>(input), static_cast<QWidget*>(save), static_cast<QWidget*>(next)})
        column->addWidget(w);
    window.show();
    // The window is made active so setFocus below takes effect and focusWidget() reports it. The
    // focus then starts on save or on the input, as the row says.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (pressedWithFocus ? static_cast<QWidget*>(save) : input)->setFocus();
    QTRY_VERIFY(window.focusWidget());
    {
        // The guard disables the button while it lives. Its destruction at the closing brace
        // enables the button again and decides where the focus goes.
        const DisabledWhileRunning running(save);
        QVERIFY(!save->isEnabled());
        // A focused button that is disabled passes the focus on to the next widget in the chain,
        // here next.
        if (pressedWithFocus)
            QCOMPARE(window.focusWidget(), next);
        if (!actionFocuses.isEmpty())
            window.findChild<QWidget*>(actionFocuses)->setFocus();
        if (hideButton)
            save->hide();
    }
    // Once the scope is left, the button is enabled again in every row.
    QVERIFY(save->isEnabled());
    QCOMPARE(window.focusWidget()->objectName(), focusAfter);
}

void TestWidgetsKit::flowLayoutWraps_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<QPoint>>("expectedPositions");
    QTest::addColumn<int>("expectedHeight");
    // Five 50 × 20 items, 8 apart both ways.
    QTest::newRow("all on one line")
        << 282 << QList<QPoint>{{0, 0}, {58, 0}, {116, 0}, {174, 0}, {232, 0}} << 20;
    // Five 50-pixel items with four 8-pixel gaps need 5×50 + 4×8 = 282 pixels, so at 281 the fifth
    // wraps to y = 20 + 8 = 28, and the height becomes 20 + 8 + 20 = 48.
    QTest::newRow("one pixel short wraps the last")
        << 281 << QList<QPoint>{{0, 0}, {58, 0}, {116, 0}, {174, 0}, {0, 28}} << 48;
    // At 200 pixels three items fit (3×50 + 2×8 = 166) but four don't (224), giving rows of three
    // and two.
    QTest::newRow("three and two")
        << 200 << QList<QPoint>{{0, 0}, {58, 0}, {116, 0}, {0, 28}, {58, 28}} << 48;
    // An item wider than the line still goes on a line of its own: five rows at y = 0, 28, 56, 84,
    // 112, and 5×20 + 4×8 = 132 high.
    QTest::newRow("narrower than an item")
        << 30 << QList<QPoint>{{0, 0}, {0, 28}, {0, 56}, {0, 84}, {0, 112}} << 132;
}

void TestWidgetsKit::flowLayoutWraps() {
    QFETCH(int, width);
    QFETCH(QList<QPoint>, expectedPositions);
    QFETCH(int, expectedHeight);
    QWidget host;
    // Items are placed from 0,0 with no margin and 8-pixel gaps both ways, as the rows expect.
    auto* flow = new FlowLayout(&host, 8, 8);
    QList<QWidget*> items;
    for (int i = 0; i < 6; ++i) {
        auto* item = new QFrame;
        item->setFixedSize(50, 20);
        flow->addWidget(item);
        items << item;
    }
    // Six items are added and the third is hidden; removing it from the list leaves the five
    // visible items the rows describe, so the hidden one must take no slot.
    items[2]->hide(); // hidden items take no place
    items.removeAt(2);
    // heightForWidth must predict the height before any geometry is set.
    QCOMPARE(flow->heightForWidth(width), expectedHeight);
    // Setting the geometry is what places the items; their top-left corners are read back below.
    flow->setGeometry(QRect(0, 0, width, expectedHeight));
    QList<QPoint> positions;
    for (QWidget* item : items)
        positions << item->geometry().topLeft();
    QCOMPARE(positions, expectedPositions);
}

void TestWidgetsKit::chipClick_data() {
    QTest::addColumn<bool>("choice");
    QTest::addColumn<QList<bool>>("checkedAfterClicks");
    // A choice chip toggles on each click, checked, then unchecked, then checked; an action chip
    // never becomes checked.
    QTest::newRow("choice chip toggles") << true << QList<bool>{true, false, true};
    QTest::newRow("action chip stays plain") << false << QList<bool>{false, false, false};
}

void TestWidgetsKit::chipClick() {
    QFETCH(bool, choice);
    QFETCH(QList<bool>, checkedAfterClicks);
    // The fourth argument becomes the object name, which the next line checks.
    Chip chip(QStringLiteral("{musteri_adi}"), choice ? Chip::Kind::Choice : Chip::Kind::Action,
              nullptr, QStringLiteral("tokenChip"));
    QCOMPARE(chip.objectName(), QStringLiteral("tokenChip"));
    QSignalSpy clicks(&chip, &QPushButton::clicked);
    chip.show();
    QList<bool> seen;
    for (int i = 0; i < checkedAfterClicks.size(); ++i) {
        QTest::mouseClick(&chip, Qt::LeftButton);
        seen << chip.isChecked();
    }
    QCOMPARE(seen, checkedAfterClicks);
    // Every click emits clicked, whatever the kind. After the clicks the chip shows an icon
    // exactly when it is a checked choice chip, so after three clicks the choice chip has its
    // check mark and the action chip has none.
    QCOMPARE(clicks.size(), checkedAfterClicks.size());
    // A selected choice chip leads with a check mark.
    QCOMPARE(!chip.icon().isNull(), choice && chip.isChecked());
}

void TestWidgetsKit::layoutButtonHoldsItsTextsAndPresses_data() {
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::newRow("click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Under the program's style sheet, whose push buttons are 20 pixels high, a layout button is as
// tall as its two lines of text in a column squeezed below its wish, and they are in the text
// colour; it is pressed once by a click, Enter or Space.
void TestWidgetsKit::layoutButtonHoldsItsTextsAndPresses() {
    QFETCH(int, key);
    QScrollArea window;
    // The scroll area is only 40 pixels high, below what the column asks for, so the button is
    // squeezed and must still hold its two lines.
    window.setWidgetResizable(true);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* button = new LayoutButton;
    // The two labels are laid out inside the button itself with 8-pixel margins, so the button's
    // minimum height comes from this layout.
    auto* lines = new QVBoxLayout(button);
    lines->setContentsMargins(8, 8, 8, 8);
    auto* first = new QLabel(QStringLiteral("Ayşe Yılmaz"), button);
    auto* second = new QLabel(QStringLiteral("Hizmet • Ekran kırık"), button);
    lines->addWidget(first);
    lines->addWidget(second);
    layout->addWidget(button);
    layout->addWidget(new QPushButton(QStringLiteral("Kaydet")));
    window.setWidget(column);
    window.resize(300, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Pending events are processed so the layouts have placed the labels before they are measured.
    QCoreApplication::processEvents();
    // However the column is squeezed, the button is never shorter than its own layout's minimum.
    QVERIFY(button->height() >= lines->minimumSize().height());
    for (QLabel* label : {first, second}) {
        // In the text colour, not the buttons' blue.
        QCOMPARE(label->palette().color(label->foregroundRole()),
                 qApp->palette().color(QPalette::WindowText));
        // Each label, measured in button coordinates, is at least one line of its font high and
        // lies wholly inside the button.
        const QRect r(label->mapTo(button, QPoint(0, 0)), label->size());
        QVERIFY2(r.height() >= label->fontMetrics().height(), qPrintable(label->text()));
        QVERIFY2(button->rect().contains(r), qPrintable(label->text()));
    }

    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus();
    // Key 0 means a click, aimed at the second label; a click on a child label must still press
    // the button. Otherwise the key goes to the focused button.
    if (key == 0)
        QTest::mouseClick(second, Qt::LeftButton);
    else
        QTest::keyClick(button, Qt::Key(key));
    // Whether the press comes from the mouse, Enter, Return or Space, the button emits clicked
    // exactly once.
    QCOMPARE(clicks.size(), 1);
}

void TestWidgetsKit::iconNamesBecomeOneGlyph_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"warehouse", "search", "delete_forever", "business", "receipt"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestWidgetsKit::iconNamesBecomeOneGlyph() {
    QFETCH(QString, name);
    // With the icon font at 24, each icon name must be drawn as a single 24-pixel-wide ligature
    // glyph rather than as its spelled-out letters.
    const QFontMetrics metrics(materialIconFont(24));
    // Spelled out the name would be several glyphs wide; the ligature is one 24-pixel glyph.
    QCOMPARE(metrics.horizontalAdvance(name), 24);
    // The same glyph is drawn into a red pixmap, and pixels more than half opaque count as inked.
    const QImage image = materialPixmap(name, Qt::red, 24).toImage();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                ++inked;
    // More than 20 inked pixels mean a real glyph was drawn, not an empty box.
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
}

void TestWidgetsKit::themeUsesRobotoAndFusion() {
    // The embedded fonts have to load before the application font can resolve to Roboto at 10
    // points.
    QVERIFY(loadEmbeddedFonts());
    // QFontInfo reports the family actually matched, not just the family that was asked for.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Roboto"));
    QCOMPARE(QApplication::font().pointSize(), 10);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(scheme::kPrimary));
    QVERIFY(!qApp->styleSheet().isEmpty());
}

// Whatever reaches a single-line input, pasted or committed by an input method, is stored as
// one line: line breaks and tabs become blanks, the caret stays after what came in, and the
// input's listeners see the line.
void TestWidgetsKit::lineInputKeepsOneLine_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<bool>("paste"); // else an input method commits it
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    // "Ali\nVeli" pasted into an empty input becomes "Ali Veli", with the caret after it at 8.
    QTest::newRow("line break") << "" << 0 << "Ali\nVeli" << true << "Ali Veli" << 8;
    // A CRLF pair becomes one blank, not two, and the tab becomes a blank, so the result is 15
    // characters long and the caret ends at 15.
    QTest::newRow("Windows line break and a tab")
        << "" << 0 << "Ali\r\nVeli\tYılmaz" << true << "Ali Veli Yılmaz" << 15;
    // Pasted at caret 3, "\r\nVeli\n" becomes " Veli ", 6 characters, giving "Ali Veli Yılmaz"
    // with the caret at 3 + 6 = 9.
    QTest::newRow("into the middle") << "AliYılmaz" << 3 << "\r\nVeli\n"
                                     << true << "Ali Veli Yılmaz" << 9;
    // U+2028 and U+2029 count as line breaks too, so "a b c" results with the caret at 5.
    QTest::newRow("Unicode line and paragraph separators")
        << "" << 0 << "a\u2028b\u2029c" << true << "a b c" << 5;
    // Text that is already one line, double blank included, goes in unchanged: 1 + 10 = 11
    // characters.
    QTest::newRow("one line stays as it is")
        << "x" << 1 << "Ayşe  Işık" << true << "xAyşe  Işık" << 11;
    // An input method commit is cleaned the same way: "\nVeli\t" after "Ali" gives "Ali Veli "
    // with the caret at 9.
    QTest::newRow("input method") << "Ali" << 3 << "\nVeli\t" << false << "Ali Veli " << 9;
}

void TestWidgetsKit::lineInputKeepsOneLine() {
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, incoming);
    QFETCH(bool, paste);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setText(before);
    edit->setCursorPosition(caret);
    edit->setFocus();
    // textEdited fires only for user edits, so the spy sees just this paste or commit. Its last
    // signal must carry the final one-line text.
    QSignalSpy edited(edit, &QLineEdit::textEdited);
    if (paste) {
        // The paste goes through the system clipboard and a real Ctrl+V, as a user's paste would.
        QGuiApplication::clipboard()->setText(incoming);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        // A commit string with no preedit text is how an input method hands over finished text.
        QInputMethodEvent commit;
        commit.setCommitString(incoming);
        QCoreApplication::sendEvent(edit, &commit);
    }
    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    QVERIFY(!edited.isEmpty());
    QCOMPARE(edited.last().first().toString(), after);
}

// A text longer than the input takes is cut there, and the user is told so; a character a
// validator refuses is no such case.
void TestWidgetsKit::lineInputSaysWhenATextIsCut_data() {
    QTest::addColumn<int>("maxLength"); // 0: Qt's default
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("numbers"); // a validator takes numbers only
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("message");
    const QString cut =
        QStringLiteral("Metin çok uzun: en fazla %1 karakter alınır, fazlası kesildi");
    // With no maxLength set, QLineEdit keeps 32767 characters, so 100,000 pasted characters are
    // cut to 32767 and the message names that limit.
    QTest::newRow("100,000 characters pasted")
        << 0 << QString(100000, QLatin1Char('a')) << "" << false << 32767 << cut.arg(32767);
    // A 15-character name pasted into a 10-character input keeps the first 10 and reports the
    // limit of 10.
    QTest::newRow("a name past a short input") << 10 << "Ali Veli Yılmaz"
                                               << "" << false << 10 << cut.arg(10);
    // "Ali" fills the 3-character input exactly; typing "x" after it is what gets cut, and that
    // alone raises the message.
    QTest::newRow("typed into a full input") << 3 << "Ali"
                                             << "x" << false << 3 << cut.arg(3);
    // Text of exactly the maximum length is not a cut, so no message is recorded.
    QTest::newRow("exactly the length") << 10 << "0123456789"
                                        << "" << false << 10 << "";
    // The validator refuses the letter, so the text stays "12" with no message; only a cut raises
    // it.
    QTest::newRow("a letter a validator refuses") << 10 << "12"
                                                  << "a" << true << 2 << "";
}

void TestWidgetsKit::lineInputSaysWhenATextIsCut() {
    QFETCH(int, maxLength);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(bool, numbers);
    QFETCH(int, kept);
    QFETCH(QString, message);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (numbers)
        edit->setValidator(new QIntValidator(edit));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    // The last message is cleared first, so an empty expectation shows that this test raised none.
    MessageBar::clearLastMessage();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    if (!typed.isEmpty())
        QTest::keyClicks(edit, typed);
    // In every row the input keeps the first kept characters of the pasted text, and a typed
    // character is never among them.
    QCOMPARE(edit->text(), pasted.left(kept));
    QCOMPARE(MessageBar::lastMessage().text, message);
}

// Whatever way something is pasted into a multi-line input, its plain text goes in at the
// caret, and nothing when it has none: clipboard data without any format ended the program
// inside Qt's own insertion.
void TestWidgetsKit::multiLineInputTakesOnlyPlainText_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<PastedData>("data");
    QTest::addColumn<QString>("after");
    // The four clipboard kinds, each with the name used in its row label.
    const QList<QPair<PastedData, QByteArray>> data{{PastedData::Nothing, "no format"},
                                                    {PastedData::Picture, "a picture"},
                                                    {PastedData::UnknownKind, "an unknown kind"},
                                                    {PastedData::WithText, "a text"}};
    // Each of the four ways meets each of the four kinds, 16 rows in all. Only data holding text
    // adds anything: the text's CRLF arrives as a single \n after the "Not: " already there.
    for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu", "drop"})
        for (const auto& [kind, name] : data)
            QTest::newRow(QByteArray(way) + ", " + name)
                << QString::fromLatin1(way) << kind
                << (kind == PastedData::WithText ? QStringLiteral("Not: Ekran kırık\nŞarj gevşek")
                                                 : QStringLiteral("Not: "));
}

void TestWidgetsKit::multiLineInputTakesOnlyPlainText() {
    QFETCH(QString, way);
    QFETCH(PastedData, data);
    QFETCH(QString, after);
    const QString text = QStringLiteral("Ekran kırık\r\nŞarj gevşek");
    QWidget window;
    // The input starts out holding "Not: ", which is the whole expected result when nothing goes
    // in.
    auto* edit = new MultiLineInput(QStringLiteral("Not: "), &window);
    edit->resize(300, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    // With the caret at the end, inserted text follows the existing text.
    edit->moveCursor(QTextCursor::End);
    // The caret's centre also serves as the drop point, so a drop inserts at the same place a
    // paste would.
    const QPoint caret = edit->cursorRect().center();
    if (way == QStringLiteral("drop")) {
        // The test owns the mime data. The events below only point to it, so it has to outlive all
        // three.
        const std::unique_ptr<QMimeData> dropped(test::pastedData(data, text));
        // Enter, move and drop are sent in the order a real drag delivers them to the viewport.
        QDragEnterEvent enter(caret, Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit->viewport(), &enter);
        QDragMoveEvent move(caret, Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit->viewport(), &move);
        QDropEvent drop(caret, Qt::CopyAction, dropped.get(), Qt::LeftButton, {});
        QCoreApplication::sendEvent(edit->viewport(), &drop);
    } else {
        // The same text or data kind is put on the system clipboard for the three paste ways.
        test::setClipboard(data, text);
        if (way == QStringLiteral("Ctrl+V")) {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QStringLiteral("Shift+Insert")) {
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            // The "Paste" of the input's own context menu (offered only for data Qt finds a
            // text in).
            const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu(caret));
            // The menu belongs to the test through the unique_ptr, and its Paste entry is found by
            // its English text with the accelerator mark.
            QAction* paste = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(QStringLiteral("&Paste")))
                    paste = action;
            QVERIFY(paste);
            // Paste is offered only for data that holds text; when it is offered it is triggered
            // like a user's choice.
            const bool offered = paste->isEnabled();
            if (offered)
                paste->trigger();
            // Paste must be enabled exactly when the clipboard holds text.
            QCOMPARE(offered, data == PastedData::WithText);
        }
    }
    // In every way, pasted or dropped, only plain text goes in, and nothing at all when the data
    // holds no text.
    QCOMPARE(edit->toPlainText(), after);
}

void TestWidgetsKit::fakePlatformReplacesAndRestoresSeams() {
    // The desktop seams are installed first, so the checks after both FakePlatform scopes can see
    // them come back.
    installDesktopPlatform();
    QVERIFY(dynamic_cast<DesktopSaveDialog*>(&saveDialog()));
    {
        FakePlatform outer;
        {
            // While the inner FakePlatform lives, every seam accessor returns its member, so the
            // inner one hides the outer one.
            FakePlatform inner;
            QCOMPARE(&saveDialog(), static_cast<SaveDialog*>(&inner.save));
            QCOMPARE(&printDialog(), static_cast<PrintDialog*>(&inner.print));
            QCOMPARE(&filePicker(), static_cast<FilePicker*>(&inner.picker));
            QCOMPARE(&linkOpener(), static_cast<LinkOpener*>(&inner.links));
            QCOMPARE(&fileOpener(), static_cast<FileOpener*>(&inner.files));
            QCOMPARE(&dateTimePicker(), static_cast<DateTimePicker*>(&inner.dates));
            QCOMPARE(&webImageLoader(), static_cast<WebImageLoader*>(&inner.images));
            QCOMPARE(&appClock(), static_cast<Clock*>(&inner.clock));
            QCOMPARE(&confirmer(), static_cast<Confirmer*>(&inner.confirmer));
            QCOMPARE(&preferences(), static_cast<Preferences*>(&inner.preferences));
        }
        // When the inner one is destroyed, the outer one's members are in effect again, one level
        // at a time, like a stack.
        QCOMPARE(&saveDialog(), static_cast<SaveDialog*>(&outer.save));
        QCOMPARE(&confirmer(), static_cast<Confirmer*>(&outer.confirmer));
        // New record ids are made from the current clock, here the outer fixed time in
        // milliseconds as a decimal string.
        QCOMPARE(newRecordId(), QString::number(outer.clock.fixed.toMSecsSinceEpoch()));
    }
    // Once no FakePlatform is left, the desktop implementations are in effect again.
    QVERIFY(dynamic_cast<DesktopSaveDialog*>(&saveDialog()));
    QVERIFY(dynamic_cast<DesktopPrintDialog*>(&printDialog()));
    QVERIFY(dynamic_cast<DialogConfirmer*>(&confirmer()));
    QVERIFY(dynamic_cast<SystemClock*>(&appClock()));
}

// The program's timers ring when their clock's time comes: on the test's clock only when the
// test moves it on, each at its own time; under the system clock from the event loop.
void TestWidgetsKit::clockTimersRunOnTheClock() {
    using std::chrono::milliseconds;
    {
        FakePlatform platform;
        // Ring times are recorded as milliseconds after this fixed start.
        const qint64 start = platform.clock.fixed.toMSecsSinceEpoch();
        QList<qint64> rung; // ms after start
        ClockTimer pace;
        pace.setInterval(milliseconds(100));
        // Each ring records how far the test's clock had moved when it fired.
        QObject::connect(&pace, &ClockTimer::timeout,
                         [&] { rung << platform.clock.now().toMSecsSinceEpoch() - start; });
        pace.start();
        QVERIFY(pace.isActive());
        // At 99 ms the first 100 ms interval hasn't passed, so nothing rings.
        platform.clock.advance(milliseconds(99));
        QCOMPARE(rung, QList<qint64>());
        // Moving on by 251 ms brings the clock to 350 ms. The timer rings at 100, 200 and 300,
        // each seeing its own time rather than all seeing 350.
        platform.clock.advance(milliseconds(251));
        QCOMPARE(rung, (QList<qint64>{100, 200, 300}));
        // A start counts from now, also for a running timer.
        pace.start();
        // Restarted at 350 ms, the next ring is due at 450: after 99 more ms (449) nothing has
        // rung, and 1 more ms brings the fourth ring.
        platform.clock.advance(milliseconds(99));
        QCOMPARE(rung.size(), 3);
        platform.clock.advance(milliseconds(1));
        QCOMPARE(rung.last(), 450);
        // Stopping removes the timer's alarm; a further second brings no ring, and no alarm is
        // left pending.
        pace.stop();
        QVERIFY(!pace.isActive());
        platform.clock.advance(milliseconds(1000));
        QCOMPARE(rung.size(), 4);
        QCOMPARE(platform.clock.pendingAlarms(), 0);

        // A single shot rings once and may start itself again from its own timeout.
        ClockTimer once;
        // A single-shot timer rings once per start.
        once.setSingleShot(true);
        int onceRung = 0;
        QObject::connect(&once, &ClockTimer::timeout, [&] {
            if (++onceRung == 1)
                once.start(milliseconds(10));
        });
        // Trace: rings at 10 ms and starts itself again, rings at 20 ms and stops. That makes two
        // rings within 100 ms, and the timer is inactive afterwards.
        once.start(milliseconds(10));
        platform.clock.advance(milliseconds(100));
        QCOMPARE(onceRung, 2);
        QVERIFY(!once.isActive());

        // A call for a context that is gone is never made.
        int calls = 0;
        auto* context = new QObject;
        // One call is tied to a context that is deleted before its time, the other to the
        // still-living pace timer.
        ClockTimer::singleShot(milliseconds(50), context, [&] { ++calls; });
        ClockTimer::singleShot(milliseconds(50), &pace, [&] { calls += 10; });
        // Only the living context's call runs, adding 10. The deleted context's call is dropped
        // and leaves no pending alarm.
        delete context;
        platform.clock.advance(milliseconds(50));
        QCOMPARE(calls, 10);
        QCOMPARE(platform.clock.pendingAlarms(), 0);
    }
    // The system clock's timer rings from the event loop, not while it is started.
    QVERIFY(dynamic_cast<SystemClock*>(&appClock()));
    // FakePlatform is out of scope here, so this timer runs on the system clock.
    ClockTimer now;
    now.setSingleShot(true);
    int rang = 0;
    QObject::connect(&now, &ClockTimer::timeout, [&] { ++rang; });
    // A 0 ms start doesn't ring inside start(); the ring waits for the event loop.
    now.start(milliseconds(0));
    QCOMPARE(rang, 0);
    // Running the event loop rings it exactly once, and as a single shot it is inactive
    // afterwards.
    settleEvents();
    QCOMPARE(rang, 1);
    QVERIFY(!now.isActive());
}

void TestWidgetsKit::saveContentIsWrittenOrRefused() {
    // The temporary folder holds the source and every written file, and it is removed when the
    // test ends.
    QTemporaryDir dir;
    const QString source = dir.filePath("kaynak.pdf");
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-source");
    }
    struct Case {
        const char* name;
        SaveRequest request;
        QString path;
        // A null array means no file may exist afterwards. An empty but non-null one, as in "empty
        // bytes", means a file of zero bytes.
        QByteArray expected; // null: no file
    };
    // SaveRequest is built in field order with bytes fourth and a source path fifth: bytes are
    // written as they are, a source is copied, and a request with neither writes nothing. "over
    // its own source" copies a file onto itself and must leave its content intact.
    const QList<Case> cases = {
        {"bytes",
         {{}, "a.pdf", {"pdf"}, QByteArray("%PDF-bytes"), {}},
         dir.filePath("a.pdf"),
         "%PDF-bytes"},
        {"empty bytes", {{}, "e.pdf", {"pdf"}, QByteArray(""), {}}, dir.filePath("e.pdf"), ""},
        {"copy of a file",
         {{}, "b.pdf", {"pdf"}, std::nullopt, source},
         dir.filePath("b.pdf"),
         "%PDF-source"},
        {"over its own source",
         {{}, "k.pdf", {"pdf"}, std::nullopt, source},
         source,
         "%PDF-source"},
        {"path only", {{}, "c.zip", {"zip"}, std::nullopt, {}}, dir.filePath("c.zip"), {}},
    };
    // Each case is written and then checked against its expectation.
    for (const Case& c : cases) {
        writeSaveContent(c.request, c.path);
        QFile written(c.path);
        // The file exists exactly when the case expects content.
        QCOMPARE(written.exists(), !c.expected.isNull());
        if (!c.expected.isNull()) {
            QVERIFY2(written.open(QIODevice::ReadOnly), c.name);
            QCOMPARE(written.readAll(), c.expected);
        }
    }
    // Neither request can be written: one targets a folder that doesn't exist, the other copies
    // from a missing source.
    const QList<std::pair<SaveRequest, QString>> refused = {
        {{{}, "x.pdf", {}, QByteArray("x"), {}}, dir.filePath("missing/x.pdf")},
        {{{}, "y.pdf", {}, std::nullopt, dir.filePath("yok.pdf")}, dir.filePath("y.pdf")},
    };
    // Each refused request must throw an AppError whose message begins with the save failure text,
    // and must leave no file behind.
    for (const auto& [request, path] : refused) {
        try {
            writeSaveContent(request, path);
            QFAIL(qPrintable("written: " + path));
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith("Dosya kaydedilemedi: "), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(path));
    }
}

void TestWidgetsKit::saveExtensionAndPickFilter_data() {
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectedSavePath");
    QTest::addColumn<bool>("expectedPickable");
    // The FileKind values are passed as ints, so they can be stored in a data column.
    const int any = int(FileKind::Any), image = int(FileKind::Image);
    // A path that already ends in one of the extensions is kept as it is, whatever the case of the
    // extension ("Y.ZIP" also counts), and it can be picked.
    QTest::newRow("zip kept") << QStringList{"zip"} << any << "/t/yedek.zip"
                              << "/t/yedek.zip" << true;
    QTest::newRow("zip upper case") << QStringList{"zip"} << any << "/t/Y.ZIP"
                                    << "/t/Y.ZIP" << true;
    // A missing extension is appended, and a path without it is not pickable when the extension is
    // required.
    QTest::newRow("zip added") << QStringList{"zip"} << any << "/t/yedek"
                               << "/t/yedek.zip" << false;
    // A different extension isn't replaced: ".zip" goes after ".txt".
    QTest::newRow("other extension") << QStringList{"zip"} << any << "/t/a.txt"
                                     << "/t/a.txt.zip" << false;
    // With no extensions listed, the image kind accepts an upper-case JPEG and refuses a PDF, and
    // the save path is left untouched.
    QTest::newRow("image kind jpeg") << QStringList{} << image << "/t/IMG.JPEG"
                                     << "/t/IMG.JPEG" << true;
    QTest::newRow("image kind pdf") << QStringList{} << image << "/t/belge.pdf"
                                    << "/t/belge.pdf" << false;
    QTest::newRow("any kind") << QStringList{} << any << "/t/belge"
                              << "/t/belge" << true;
}

void TestWidgetsKit::saveExtensionAndPickFilter() {
    QFETCH(QStringList, extensions);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, expectedSavePath);
    QFETCH(bool, expectedPickable);
    SaveRequest save;
    save.extensions = extensions;
    // withSaveExtension reads only the request's extensions.
    QCOMPARE(withSaveExtension(save, path), expectedSavePath);
    // The pick request is built from the same kind and extensions, for a single file and with its
    // last field left empty.
    QCOMPARE(matchesFilePick({FileKind(kind), extensions, false, {}}, path), expectedPickable);
}

void TestWidgetsKit::fakesRecordTheirRequests() {
    FakePlatform platform;
    QTemporaryDir dir;

    // With no answer queued, a pick returns nullopt, as a cancelled dialog would.
    platform.picker.answer = {};
    QCOMPARE(pickOneFile(FileKind::Any, {"zip"}), std::optional<QString>());
    // With two files answered, pickOneFile returns the first and pickFiles returns both.
    platform.picker.answer = {dir.filePath("a.png"), dir.filePath("b.png")};
    QCOMPARE(pickOneFile(FileKind::Image), std::optional<QString>(dir.filePath("a.png")));
    QCOMPARE(pickFiles(FileKind::Image).size(), 2);
    // Each pick records its request: the first carries the "zip" extension, the second asks for
    // one file, the third for several.
    QCOMPARE(platform.picker.requests.size(), 3);
    QCOMPARE(platform.picker.requests[0].extensions, QStringList{"zip"});
    QCOMPARE(platform.picker.requests[1].multiple, false);
    QCOMPARE(platform.picker.requests[2].multiple, true);

    // With writeContent set, the save dialog writes the request's bytes to the answered path,
    // which is read back below.
    platform.save.answer = dir.filePath("servis_fis_7.pdf");
    platform.save.writeContent = true;
    SaveRequest request{QString(), "servis_fis_7.pdf", {"pdf"}, QByteArray("%PDF-1"), {}};
    // The dialog returns the answered path and records the request with its suggested name and
    // bytes.
    QCOMPARE(saveDialog().save(request), platform.save.answer);
    QCOMPARE(platform.save.requests.last().suggestedName, QStringLiteral("servis_fis_7.pdf"));
    QCOMPARE(platform.save.requests.last().bytes, std::optional<QByteArray>("%PDF-1"));
    QFile written(*platform.save.answer);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("%PDF-1"));
    // With no answer left, save returns nullopt, as a cancelled dialog would.
    platform.save.answer.reset();
    QCOMPARE(saveDialog().save(request), std::optional<QString>());

    // Both answers are false, yet every URL is still recorded, once in asked by canOpen and once
    // in opened by open.
    platform.links.canOpenAnswer = false;
    platform.links.openAnswer = false;
    const QUrl link(QStringLiteral("https://wa.me/905551112233?text=Merhaba"));
    QCOMPARE(linkOpener().canOpen(link), false);
    QCOMPARE(linkOpener().open(link), false);
    // asked and opened each hold the single link, in the order the calls were made.
    QCOMPARE(platform.links.asked, QList<QUrl>{link});
    QCOMPARE(platform.links.opened, QList<QUrl>{link});

    // The date picker returns the preset answer whatever initial date it is given.
    platform.dates.dateAnswer = QDate(2026, 3, 1);
    QCOMPARE(dateTimePicker().pickDate(QDate(2026, 1, 1), firstPickableDate(), lastPickableDate()),
             std::optional<QDate>(QDate(2026, 3, 1)));
    // The pickable range passed in is recorded: from firstPickableDate, 2020-01-01, to
    // lastPickableDate, 2100-01-01.
    QCOMPARE(platform.dates.dateRequests.last().first, QDate(2020, 1, 1));
    QCOMPARE(platform.dates.dateRequests.last().last, QDate(2100, 1, 1));
    // No time answer is preset, so pickTime returns nullopt.
    QCOMPARE(dateTimePicker().pickTime(QTime(9, 0)), std::optional<QTime>());

    // With failWrites set, setBool throws std::runtime_error.
    platform.preferences.failWrites = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, preferences().setBool("has_seen_intro_v1", true));
    // The failed write left nothing behind, so reading gives the default false back.
    QCOMPARE(preferences().getBool("has_seen_intro_v1", false), false);
}

void TestWidgetsKit::fakePrintPaintsThePageSize() {
    FakePlatform platform;
    // With paintToPdf set, the print dialog runs the job's paint callback onto a PDF page of the
    // job's size and keeps the result.
    platform.print.paintToPdf = true;
    int painted = 0;
    PrintJob job;
    job.pdf = "%PDF-finished";
    job.pageSizeMm = QSizeF(80, 120);
    // The callback draws one line of text and counts how many times it was called, which must be
    // once.
    job.paint = [&painted](QPagedPaintDevice& device) {
        QPainter painter(&device);
        painter.drawText(QPointF(10, 50), QStringLiteral("BİLGİ FİŞİDİR"));
        ++painted;
    };
    printDialog().print(job);
    QCOMPARE(painted, 1);
    // The job is recorded with its finished PDF. Its name wasn't set, so it reads "Document".
    QCOMPARE(platform.print.jobs.size(), 1);
    // A job without a name of its own is recorded as "Document".
    QCOMPARE(platform.print.jobs[0].jobName, QStringLiteral("Document"));
    QCOMPARE(platform.print.jobs[0].pdf, QByteArray("%PDF-finished"));
    // value(0) returns an empty array when nothing was painted, and that fails the check that
    // follows.
    const QByteArray pdf = platform.print.paintedPdfs.value(0);
    // 80 mm is 80 / 25.4 × 72 = 226.77 points, and 120 mm is 340.16 points.
    QVERIFY(pdf.startsWith("%PDF"));
    // 80 × 120 mm rounds to whole points: 227 × 340.
    QVERIFY2(pdf.contains("/MediaBox [0 0 227.000000 340.000000]"), pdf.left(600).constData());
}

void TestWidgetsKit::desktopDatePickerOpensInsideItsRange_data() {
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("expected");
    // A date inside the range of 2020-01-01 to 2026-12-16 opens the calendar on that date.
    QTest::newRow("inside") << QDate(2024, 5, 6) << QDate(2024, 5, 6);
    // A date before the first day opens on the first day.
    QTest::newRow("before the first day") << QDate(2019, 12, 31) << QDate(2020, 1, 1);
    // A date after the last day opens on the last day.
    QTest::newRow("after the last day") << QDate(2030, 1, 1) << QDate(2026, 12, 16);
    // An invalid date opens on the first day.
    QTest::newRow("none") << QDate() << QDate(2020, 1, 1);
}

void TestWidgetsKit::desktopDatePickerOpensInsideItsRange() {
    QFETCH(QDate, initial);
    QFETCH(QDate, expected);
    QDate shown;
    // The callback reads the calendar's selected date by its object name, then presses OK, so
    // picked must equal what was shown.
    whenDialogShows([&shown](QWidget* modal) {
        shown = modal->findChild<QCalendarWidget*>("datePickerCalendar")->selectedDate();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    DesktopDateTimePicker picker;
    // The range passed here is the one the rows clamp into.
    const auto picked = picker.pickDate(initial, QDate(2020, 1, 1), QDate(2026, 12, 16));
    QCOMPARE(shown, expected);
    QCOMPARE(picked, std::optional<QDate>(expected));

    // Escape closes the dialog without a choice, and pickDate returns nullopt.
    whenDialogShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(picker.pickDate(initial, QDate(2020, 1, 1), QDate(2026, 12, 16)),
             std::optional<QDate>());
}

void TestWidgetsKit::webImageLoaderAnswers_data() {
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<bool>("useServer");
    QTest::addColumn<QSize>("expectedSize"); // invalid: a failure
    // A 200 reply with a 16×9 PNG body decodes to an image of that size.
    QTest::newRow("png") << httpResponse("200 OK", pngBytes(QSize(16, 9), Qt::red)) << true
                         << QSize(16, 9);
    // A 404 fails even though its body is a valid PNG.
    QTest::newRow("not found") << httpResponse("404 Not Found", pngBytes(QSize(4, 4), Qt::red))
                               << true << QSize();
    // A 200 reply whose body is not an image fails too.
    QTest::newRow("not an image") << httpResponse("200 OK", "<html>hata</html>") << true << QSize();
    // No server answers at all; the empty response is never sent, because the server is closed
    // before the load.
    QTest::newRow("nobody listening") << QByteArray() << false << QSize();
}

void TestWidgetsKit::webImageLoaderAnswers() {
    QFETCH(QByteArray, response);
    QFETCH(bool, useServer);
    QFETCH(QSize, expectedSize);
    CannedHttpServer server(response);
    QUrl url = server.url();
    if (!useServer) {
        // The port is read before closing, so the URL points at a loopback port where nothing
        // listens any more.
        const quint16 port = server.serverPort();
        server.close();
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/thumb.png").arg(port));
    }
    NetworkImageLoader loader;
    QObject page;
    int calls = 0;
    std::optional<QImage> result;
    // The result arrives through the callback, tied to page as its context; a failure arrives as
    // nullopt.
    loader.load(url, &page, [&](const std::optional<QImage>& image) {
        ++calls;
        result = image;
    });
    // Even a quick failure is delivered later from the event loop, never from inside load().
    QCOMPARE(calls, 0); // never answered before the event loop runs
    // Exactly one answer comes within 10 seconds, and no second one.
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(result ? result->size() : QSize(), expectedSize);
}

void TestWidgetsKit::webImageLoaderSkipsADestroyedContext() {
    CannedHttpServer server(httpResponse("200 OK", pngBytes(QSize(8, 8), Qt::blue)));
    NetworkImageLoader loader;
    int calls = 0;
    std::optional<QImage> controlImage;
    auto* page = new QObject;
    QObject control;
    // Two loads of the same URL: the first is tied to a page that is deleted next, the second to
    // one that stays.
    loader.load(server.url(), page, [&calls](const std::optional<QImage>&) { ++calls; });
    // The server answers each connection in turn, so both loads get the same 8×8 PNG.
    loader.load(server.url(), &control,
                [&controlImage](const std::optional<QImage>& image) { controlImage = image; });
    // The page goes before any answer can arrive, because the event loop hasn't run yet.
    delete page;
    // The same answer reached the page that is still there: the other one's time has come.
    QTRY_VERIFY_WITH_TIMEOUT(controlImage.has_value(), 10000);
    // One more round of events gives a late answer for the deleted page every chance to arrive;
    // its callback must still never run.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
}

// QTEST_MAIN builds the application object and runs every slot; the moc include provides the
// meta-object that QtTest needs for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestWidgetsKit)
#include "test_widgets_kit.moc"
