#include "fakes.h"
#include "test_support.h"

#include "widgets/confirm_dialog.h"
#include "widgets/dialog_elevation.h"
#include "widgets/edit_dialog_frame.h"
#include "widgets/form_layout.h"
#include "widgets/icons.h"
#include "widgets/month_calendar.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/record_detail_dialog.h"
#include "widgets/record_form.h"
#include "widgets/template_editor.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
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

// An edit dialog whose column holds, after a one-line input, a day, a plain button and an
// icon button, each counting its presses.
class MixedDialog : public EditDialogFrame {
public:
    explicit MixedDialog(QWidget* parent) : EditDialogFrame(config(), parent) {
        addLine(QStringLiteral("Ad"), QStringLiteral("firstInput"), QStringLiteral("Ali"));
        addDate(QStringLiteral("Tarih"), m_day);
        auto* plain = new QPushButton(QStringLiteral("Fotoğraf Ekle"));
        plain->setObjectName(QStringLiteral("plainButton"));
        addInput(QStringLiteral("Fotoğraf"), plain);
        QToolButton* icon = makeIconButton(nullptr, QStringLiteral("iconButton"),
                                           QStringLiteral("close"), QColor(Qt::black), 16);
        addInput(QStringLiteral("Sil"), icon);
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{plain, icon})
            connect(b, &QAbstractButton::clicked, this, [this, b] { ++presses[b->objectName()]; });
        fitHeight();
    }
    int stores = 0;
    QHash<QString, int> presses;

private:
    static EditDialogConfig config() {
        EditDialogConfig c;
        c.title = QStringLiteral("Kaydı Düzenle");
        return c;
    }
    void store() override { ++stores; }
    QDateTime m_day = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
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

    // Enter on a focused day of the calendar selects that day (the grid is drawn anew under
    // it), and Enter on "Seç" then chooses it.
    void calendarDayTakesEnter() {
        FakePlatform platform;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        MonthCalendarDialog dialog({}, QDateTime(QDate(2026, 5, 12), QTime()), &window);
        QSignalSpy chosen(&dialog, &MonthCalendarDialog::chosen);
        dialog.open();
        QTRY_VERIFY(dialog.isActiveWindow());
        auto* day = dialog.findChild<QPushButton*>(QStringLiteral("calendarDay_20"));
        day->setFocus();
        QTest::keyClick(day, Qt::Key_Return);
        QTRY_VERIFY(dialog.findChild<QPushButton*>(QStringLiteral("calendarDay_20"))->isChecked());
        QVERIFY(dialog.isVisible());
        QCOMPARE(chosen.size(), 0);
        auto* choose = dialog.findChild<QPushButton*>(QStringLiteral("calendarChoose"));
        choose->setFocus();
        QTest::keyClick(choose, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toDateTime().date(), QDate(2026, 5, 20));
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

    // Enter in a one-line input saves; on a focused button it presses that button: "İptal"
    // closes without storing, a date button opens its picker, a plain or an icon button does
    // its own work and the dialog stays. "Kaydet" is the one default button throughout.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("stores");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("pickers");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("one-line input saves") << "firstInput" << 1 << false << 0 << "";
        QTest::newRow("İptal cancels") << "editCancelButton" << 0 << false << 0 << "";
        QTest::newRow("Kaydet saves") << "editSaveButton" << 1 << false << 0 << "";
        QTest::newRow("date button opens its picker") << "editDateButton" << 0 << true << 1 << "";
        QTest::newRow("plain button") << "plainButton" << 0 << true << 0 << "plainButton";
        QTest::newRow("icon button") << "iconButton" << 0 << true << 0 << "iconButton";
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, focus);
        QFETCH(int, stores);
        QFETCH(bool, open);
        QFETCH(int, pickers);
        QFETCH(QString, pressed);
        FakePlatform platform;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        MixedDialog dialog(&window);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(defaultButtons(&dialog), QStringList{"editSaveButton"});
        auto* target = dialog.findChild<QWidget*>(focus);
        QVERIFY(target);
        // Reached with Tab, as the keyboard does.
        for (int i = 0; i < 8 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
        QCOMPARE(defaultButtons(&dialog), QStringList{"editSaveButton"});
        QTest::keyClick(target, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(dialog.stores, stores);
        QCOMPARE(dialog.isVisible(), open);
        if (!open)
            QCOMPARE(dialog.result(), stores ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(platform.dates.dateRequests.size(), pickers);
        QCOMPARE(dialog.presses.value(pressed), pressed.isEmpty() ? 0 : 1);
        QCOMPARE(dialog.presses.size(), pressed.isEmpty() ? 0 : 1);
    }

    // A dialog that names no default button gets none when it opens (Qt would make the first
    // button of its Tab chain the default, here a date button): Enter in its input presses
    // nothing, and a dialog that names one keeps exactly that one.
    void noButtonBecomesDefaultUnasked() {
        FakePlatform platform;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        QDialog dialog(&window);
        auto* column = new QVBoxLayout(&dialog);
        auto* input = new QLineEdit(&dialog);
        column->addWidget(input);
        auto* day = new DateButton(DateButtonConfig(), &dialog);
        column->addWidget(day);
        auto* save = new QPushButton(QStringLiteral("Şablonu Kaydet"), &dialog);
        save->setObjectName(QStringLiteral("templateSave"));
        column->addWidget(save);
        int saves = 0;
        connect(save, &QPushButton::clicked, &dialog, [&saves] { ++saves; });
        QWidget::setTabOrder(input, day);
        QWidget::setTabOrder(day, save);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        input->setFocus();
        QCOMPARE(defaultButtons(&dialog), QStringList());
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(saves, 0);
        QVERIFY(platform.dates.dateRequests.isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // "Zorunlu alan" under an input goes as soon as the input is changed, and only its own.
    void requiredTextGoesOnEdit() {
        FakePlatform platform;
        platform.dates.dateAnswer = QDate(2026, 3, 4);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* line = new QLineEdit;
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Nakit"), QStringLiteral("Kart")});
        combo->setCurrentIndex(-1);
        auto* notes = new QPlainTextEdit;
        auto* day = new DateButton(DateButtonConfig());
        QList<QWidget*> inputs{line, combo, notes, day};
        QList<QLabel*> errors;
        for (QWidget* input : inputs) {
            errors << makeErrorLabel(nullptr, QStringLiteral("Zorunlu alan"), QString());
            column->addWidget(labelledSlot(&page, QStringLiteral("Alan"), input, errors.last()));
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        for (QLabel* e : errors)
            e->show();
        const auto shown = [&errors] {
            QList<bool> out;
            for (QLabel* e : errors)
                out << e->isVisible();
            return out;
        };
        QTest::keyClicks(line, QStringLiteral("Ali"));
        QCOMPARE(shown(), (QList<bool>{false, true, true, true}));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(shown(), (QList<bool>{false, false, true, true}));
        QTest::keyClicks(notes, QStringLiteral("x"));
        QCOMPARE(shown(), (QList<bool>{false, false, false, true}));
        day->click();
        QCOMPARE(shown(), (QList<bool>{false, false, false, false}));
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

    // A refused save leads to the first input in error in reading order, whichever order the
    // page checked them in, and scrolls it into a page scrolled elsewhere.
    void refusedSaveRevealsTheFirstError() {
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        const ScrollColumn page =
            makeScrollColumn(&window, QStringLiteral("page"), QString(), QMargins(), 6);
        outer->addWidget(page.scroll);
        RecordFormConfig config;
        config.title = QStringLiteral("Kayıt");
        config.submitText = QStringLiteral("Oluştur");
        auto* form = new RecordForm(config, page.content);
        page.column->addWidget(form);
        QList<QLineEdit*> inputs;
        for (int i = 0; i < 8; ++i) {
            inputs << new QLineEdit;
            inputs.last()->setObjectName(QStringLiteral("input%1").arg(i));
            form->addFull(QStringLiteral("Alan %1").arg(i), inputs.last());
        }
        // A block of custom inputs made later, as custom fields are.
        auto* block = new QWidget;
        auto* blockColumn = new QVBoxLayout(block);
        form->addFull(block);
        auto* custom = new QLineEdit(block);
        custom->setObjectName(QStringLiteral("custom"));
        blockColumn->addWidget(custom);
        page.column->addSpacing(1500);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        const auto inView = [&page](QWidget* w) {
            const QRect r(w->mapTo(page.scroll->viewport(), QPoint(0, 0)), w->size());
            return page.scroll->viewport()->rect().contains(r);
        };
        page.scroll->verticalScrollBar()->setValue(page.scroll->verticalScrollBar()->maximum());
        form->revealFirst({custom, inputs[6], inputs[2]});
        QTRY_VERIFY(inputs[2]->hasFocus());
        QVERIFY(inView(inputs[2]));
        page.scroll->verticalScrollBar()->setValue(page.scroll->verticalScrollBar()->maximum());
        form->revealFirst({custom, nullptr, block});
        QTRY_VERIFY(custom->hasFocus());
        QVERIFY(inView(custom));
        inputs[0]->setFocus();
        form->revealFirst({});
        QVERIFY(inputs[0]->hasFocus());
    }
};

QTEST_MAIN(TestDialogKit)
#include "test_dialog_kit.moc"
