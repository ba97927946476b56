#include "fakes.h"
#include "test_support.h"

#include "widgets/confirm_dialog.h"
#include "widgets/dialog_elevation.h"
#include "widgets/edit_dialog_frame.h"
#include "widgets/month_calendar.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/record_detail_dialog.h"
#include "widgets/record_form.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace selvano;
using namespace selvano::test;

Q_DECLARE_METATYPE(std::function<QDialog*(QWidget*)>)

namespace {

// An edit dialog with two one-line inputs whose store counts.
class TwoLineDialog : public EditDialogFrame {
public:
    TwoLineDialog(QWidget* parent, int& stores)
        : EditDialogFrame(config(), parent), m_stores(stores) {
        addLine(QStringLiteral("Ad"), QStringLiteral("firstInput"), QStringLiteral("Ali"));
        addLine(QStringLiteral("Not"), QStringLiteral("secondInput"), QString());
        fitHeight();
    }

private:
    static EditDialogConfig config() {
        EditDialogConfig c;
        c.title = QStringLiteral("Kaydı Düzenle");
        return c;
    }
    void store() override { ++m_stores; }
    int& m_stores;
};

// A detail dialog with nothing in it: a plain white ground to look for a shadow on.
RecordDetailDialog* emptyDetail(QWidget* parent) {
    RecordDetailConfig config;
    config.title = QStringLiteral("Kayıt Detayı");
    config.infoTitle.clear();
    auto* dialog = new RecordDetailDialog(
        config, [] { return DetailContent(); }, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
}

int lightness(const QImage& image, const QPoint& at) {
    return image.pixelColor(at).lightness();
}

// The frame of `dialog` in the coordinates of the window `below`.
QRect frameIn(const QWidget* below, const QWidget* dialog) {
    const QRect frame = dialog->frameGeometry();
    return QRect(below->mapFromGlobal(frame.topLeft()), frame.size());
}

// A shadow lies on `below` just outside the dialog's frame: darker there than well away
// from it, both on the window's plain ground, beside the dialog's middle (or under it when
// the dialog is nearly as wide as the window).
void verifyShadowUnder(QWidget* below, QWidget* dialog) {
    const QRect frame = frameIn(below, dialog);
    const QImage shot = below->grab().toImage();
    const bool beside = frame.left() >= 40;
    const QPoint near = beside ? QPoint(frame.left() - 3, frame.center().y())
                               : QPoint(frame.center().x(), frame.bottom() + 4);
    const QPoint far = beside ? QPoint(frame.left() - 36, frame.center().y())
                              : QPoint(frame.center().x(), frame.bottom() + 30);
    QVERIFY2(shot.rect().contains(far), "the dialog should lie inside the window below");
    QVERIFY2(lightness(shot, near) + 25 < lightness(shot, far),
             qPrintable(QStringLiteral("near %1, far %2")
                            .arg(lightness(shot, near))
                            .arg(lightness(shot, far))));
}

// The one-pixel border lies on every edge of the dialog, above its contents.
void verifyBorder(QWidget* dialog) {
    auto* border =
        dialog->findChild<QWidget*>(QStringLiteral("dialogBorder"), Qt::FindDirectChildrenOnly);
    QVERIFY(border && border->isVisible());
    QCOMPARE(border->geometry(), dialog->rect());
    const QImage shot = dialog->grab().toImage();
    const QColor expected = DialogElevationStyle().border;
    const QRect r = shot.rect();
    for (const QPoint& at : {QPoint(r.center().x(), 0), QPoint(r.center().x(), r.bottom()),
                             QPoint(0, r.center().y()), QPoint(r.right(), r.center().y())})
        QCOMPARE(shot.pixelColor(at), expected);
}

} // namespace

class TestDialogKit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        applyTheme(*qApp);
    }

    // An edit dialog over a detail dialog over the window: each has its border, the detail
    // dialog shows the edit dialog's shadow and the window the detail dialog's; closing the
    // edit dialog takes its shadow away.
    void stackedDialogsStandOut() {
        FakePlatform platform;
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white;"));
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<RecordDetailDialog> detail = emptyDetail(&window);
        detail->show();
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        int stores = 0;
        auto* edit = new TwoLineDialog(detail, stores);
        edit->setAttribute(Qt::WA_DeleteOnClose);
        edit->open();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        QCoreApplication::processEvents();

        verifyBorder(detail);
        verifyBorder(edit);
        verifyShadowUnder(&window, detail);
        verifyShadowUnder(detail, edit);

        QPointer<EditDialogFrame> gone(edit);
        edit->reject();
        QTRY_VERIFY(!gone);
        QVERIFY(!detail->findChild<QWidget*>(QStringLiteral("dialogShadow")));
        verifyShadowUnder(&window, detail);
        detail->close();
        QTRY_VERIFY(!detail);
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("dialogShadow")));
    }

    // Every kind of dialog of the kit gets the border and the shadow, and Esc closes it.
    void everyDialogIsFramedAndClosesOnEsc_data() {
        QTest::addColumn<std::function<QDialog*(QWidget*)>>("open");
        QTest::newRow("edit dialog") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            static int stores = 0;
            auto* d = new TwoLineDialog(over, stores);
            d->open();
            return static_cast<QDialog*>(d);
        });
        QTest::newRow("detail dialog") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            QDialog* d = emptyDetail(over);
            d->open();
            return d;
        });
        QTest::newRow("detail popup") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            QDialog* d = emptyDetail(over);
            d->setWindowFlags(Qt::Popup);
            d->resize(600, 400);
            d->move(over->geometry().center() - d->rect().center());
            d->show();
            return d;
        });
        QTest::newRow("confirm") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            ConfirmOptions question;
            question.title = QStringLiteral("Kaydı Sil");
            question.message = QStringLiteral("Emin misiniz?");
            auto* d = new ConfirmDialog(question, over);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->open();
            return static_cast<QDialog*>(d);
        });
        QTest::newRow("calendar") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            auto* d = new MonthCalendarDialog({}, QDateTime(QDate(2026, 5, 1), QTime()), over);
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->open();
            return static_cast<QDialog*>(d);
        });
        QTest::newRow("template editor") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            TemplateEditorConfig config;
            config.form = TemplateEditorConfig::Form::Dialog;
            config.title = QStringLiteral("Şablon Düzenle");
            TemplateEditorSlot slot;
            slot.label = QStringLiteral("WhatsApp Şablonu");
            slot.objectName = QStringLiteral("whatsappTemplate");
            config.entries = {slot};
            config.save = [](const QStringList&) {};
            return TemplateEditor::openDialog(config, {QStringLiteral("Merhaba")}, over);
        });
        QTest::newRow("photo viewer") << std::function<QDialog*(QWidget*)>([](QWidget* over) {
            return static_cast<QDialog*>(
                PhotoViewerDialog::showFor(over, QStringLiteral("/yok/foto.jpg")));
        });
    }
    void everyDialogIsFramedAndClosesOnEsc() {
        QFETCH(std::function<QDialog*(QWidget*)>, open);
        FakePlatform platform;
        QWidget window;
        window.setStyleSheet(QStringLiteral("background: white;"));
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDialog> dialog = open(&window);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        verifyBorder(dialog);
        verifyShadowUnder(&window, dialog);

        dialog->activateWindow();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget*>(dialog),
                        Qt::Key_Escape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!window.findChild<QWidget*>(QStringLiteral("dialogShadow")));
        delete dialog.data();
    }

    // The day cells are 50 high under the application's style sheet (whose button rule would
    // replace their fixed height): the selected day, today and the plain days alike.
    void calendarCellsKeepTheirHeight() {
        FakePlatform platform;
        platform.clock.fixed = QDateTime(QDate(2026, 5, 20), QTime(10, 0));
        QWidget window;
        window.resize(1024, 768);
        window.show();
        MonthCalendarDialog dialog({}, QDateTime(QDate(2026, 5, 12), QTime()), &window);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (int day : {12, 20, 1, 31})
            QCOMPARE(
                dialog.findChild<QPushButton*>(QStringLiteral("calendarDay_%1").arg(day))->height(),
                50);
    }

    // An edit dialog opens in its first input, Tab runs through the inputs and then "İptal"
    // and "Kaydet"; Enter in a one-line input saves, Esc closes without storing.
    void editDialogKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stores");
        QTest::newRow("Enter saves") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter saves") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Esc closes") << int(Qt::Key_Escape) << 0;
    }
    void editDialogKeyboard() {
        QFETCH(int, key);
        QFETCH(int, stores);
        FakePlatform platform;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        int stored = 0;
        TwoLineDialog dialog(&window, stored);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* first = dialog.findChild<QLineEdit*>(QStringLiteral("firstInput"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited,
                 (QStringList{"secondInput", "editCancelButton", "editSaveButton", "firstInput"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(stored, stores);
        QCOMPARE(dialog.result(), stores ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // Tab in an entry form follows the eye: inputs in the order of their slots, a block of
    // custom inputs made later included, then the buttons; after a stored record the focus
    // goes back to the first input.
    void recordFormTabOrder() {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        RecordFormConfig config;
        config.title = QStringLiteral("Kayıt");
        config.submitText = QStringLiteral("Oluştur");
        config.cancelText = QStringLiteral("Vazgeç");
        auto* form = new RecordForm(config, &page);
        column->addWidget(form);
        auto* name = new QLineEdit;
        name->setObjectName(QStringLiteral("name"));
        auto* phone = new QLineEdit;
        phone->setObjectName(QStringLiteral("phone"));
        form->addHalf(QStringLiteral("Ad"), name);
        form->addHalf(QStringLiteral("Telefon"), phone);
        auto* block = new QWidget;
        block->setObjectName(QStringLiteral("block"));
        new QVBoxLayout(block);
        form->addFull(block);
        auto* notes = new QPlainTextEdit;
        notes->setObjectName(QStringLiteral("notes"));
        notes->setTabChangesFocus(true);
        form->addFull(QStringLiteral("Not"), notes);
        // Below the form, made before the block's inputs: a list's search.
        auto* search = new QLineEdit(&page);
        search->setObjectName(QStringLiteral("search"));
        column->addWidget(search);
        page.resize(900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // The block's inputs arrive later, as custom fields do once the settings are read.
        for (const QString& id : {QStringLiteral("custom1"), QStringLiteral("custom2")}) {
            auto* input = new QLineEdit(block);
            input->setObjectName(id);
            block->layout()->addWidget(input);
            input->show();
        }
        QCoreApplication::processEvents();

        name->setFocus();
        QStringList visited;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"phone", "custom1", "custom2", "notes", "cancelButton",
                                       "submitButton", "search"}));
        form->focusFirstInput();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        name->setEnabled(false);
        form->focusFirstInput();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(phone));
    }
};

QTEST_MAIN(TestDialogKit)
#include "test_dialog_kit.moc"
