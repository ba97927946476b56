#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/campaign/page4_campaign_messaging.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "screens/pages/reports/page3_reports_analytics.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/search/page_search.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/service/service_detail_dialog.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "screens/pages/settings/page_settings.h"
#include "screens/pages/stock/add_stock_dialog.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "test_support.h"
#include "widgets/chip.h"
#include "widgets/custom_form_fields.h"
#include "widgets/dialog_opening.h"
#include "widgets/edit_dialog_frame.h"
#include "widgets/form_layout.h"
#include "widgets/long_text.h"
#include "widgets/message_bar.h"
#include "widgets/paged_record_table.h"
#include "widgets/record_detail_dialog.h"
#include "widgets/record_form.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

using namespace selvano;
using namespace selvano::test;

// The rules every record page keeps, whichever page it is: each row names a page, so a new
// page is one row more.
namespace {

enum class Kind {
    Service,
    Trade,
    Stock,
    Sales,
    Appointments,
    Quotes,
    Expenses,
    Campaign,
    Search,
    Reports,
    Settings
};

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Service:
        return QStringLiteral("service");
    case Kind::Trade:
        return QStringLiteral("trade");
    case Kind::Stock:
        return QStringLiteral("stock");
    case Kind::Sales:
        return QStringLiteral("sales");
    case Kind::Appointments:
        return QStringLiteral("appointments");
    case Kind::Quotes:
        return QStringLiteral("quotes");
    case Kind::Expenses:
        return QStringLiteral("expenses");
    case Kind::Campaign:
        return QStringLiteral("campaign");
    case Kind::Reports:
        return QStringLiteral("reports");
    case Kind::Settings:
        return QStringLiteral("settings");
    case Kind::Search:
        break;
    }
    return QStringLiteral("search");
}

std::unique_ptr<QWidget> makePage(Kind kind, AppProvider& provider) {
    switch (kind) {
    case Kind::Service:
        return std::make_unique<ServiceDeviceManagement>(provider);
    case Kind::Trade:
        return std::make_unique<DeviceBuySell>(provider);
    case Kind::Stock:
        return std::make_unique<StokManagementPage>(provider);
    case Kind::Sales:
        return std::make_unique<SalesPage>(provider);
    case Kind::Appointments:
        return std::make_unique<Appointments>(provider);
    case Kind::Quotes:
        return std::make_unique<QuotesPage>(provider);
    case Kind::Expenses:
        return std::make_unique<ExpenseManagement>(provider);
    case Kind::Campaign:
        return std::make_unique<CampaignMessaging>(provider);
    case Kind::Reports:
        return std::make_unique<ReportsAnalytics>(provider);
    case Kind::Settings:
        return std::make_unique<Settings>(provider);
    case Kind::Search:
        break;
    }
    return std::make_unique<SearchPage>(provider);
}

// The fake clock's now is 16 December 2026, 10:30; the list of appointments shows the coming
// ones.
Product shopProduct(const QString& id, const QString& name) {
    return product(id, name,
                   {.category = QStringLiteral("Aksesuar"),
                    .buyPrice = 10,
                    .sellPrice = 15,
                    .stock = 30,
                    .barcode = QStringLiteral("200000000") + id});
}

// Stores a record named `name` of the list the page shows.
void addRecord(AppProvider& provider, Kind kind, const QString& id, const QString& name) {
    const QString phone = QStringLiteral("0532000000") + id;
    switch (kind) {
    case Kind::Stock:
    case Kind::Sales:
        provider.addProduct(shopProduct(id, name));
        return;
    case Kind::Trade:
        provider.addDeviceTransaction(
            trade(id, name, december(1 + id.toInt()), {.type = kTradeSale, .phone = phone}));
        return;
    case Kind::Appointments:
        provider.addAppointment(appointment(
            id, name, december(17 + id.toInt() % 14),
            {.phone = phone, .time = QStringLiteral("10:00"), .status = "kayit-alindi"}));
        return;
    case Kind::Quotes:
        provider.addQuote(quote(id, name, december(1 + id.toInt()), {.phone = phone}));
        return;
    case Kind::Expenses:
        provider.addExpense(expense(id, QStringLiteral("Kira"), december(1 + id.toInt() % 28),
                                    {.amount = 12500.5, .description = name}));
        return;
    default:
        provider.addDevice(job(id, name, december(1 + id.toInt()),
                               {.phone = phone, .status = QStringLiteral("servise-alindi")}));
        return;
    }
}

void addFormField(AppProvider& provider, Kind kind, const FormFieldDefinition& f) {
    switch (kind) {
    case Kind::Trade:
        provider.addDeviceTransactionFormField(f);
        return;
    case Kind::Appointments:
        provider.addAppointmentFormField(f);
        return;
    case Kind::Quotes:
        provider.addQuoteFormField(f);
        return;
    default:
        provider.addServiceFormField(f);
        return;
    }
}

// The texts every list view of the page shows now, a row a line.
QStringList shownRows(const QWidget* page) {
    QStringList rows;
    for (const QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data(Qt::DisplayRole).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// Which of names the page's lists show.
QStringList shownOf(const QWidget* page, const QStringList& names) {
    const QString all = shownRows(page).join(QLatin1Char('\n'));
    QStringList out;
    for (const QString& name : names)
        if (all.contains(name))
            out << name;
    return out;
}

// A part of the page in the coordinates of the viewport of the scroll area around it.
bool inView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
            const QRect r(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            return scroll->viewport()->rect().contains(r);
        }
    }
    return w->isVisible();
}

QScrollArea* pageScroll(QWidget* page) {
    return page->findChild<QScrollArea*>();
}

// The error texts under the form's inputs that show now.
QStringList shownErrors(const QWidget* form) {
    QStringList out;
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->isVisible() && (label->text() == QStringLiteral("Zorunlu alan") ||
                                   label->text() == QStringLiteral("Gerekli")))
            out << label->objectName();
    out.sort();
    return out;
}

// The required inputs of the page's own form, each with a text that passes its check.
QList<QPair<QString, QString>> ownRequired(Kind kind) {
    const QPair<QString, QString> name{QStringLiteral("customerNameInput"), QStringLiteral("Ali")};
    const QPair<QString, QString> phone{QStringLiteral("phoneInput"), QStringLiteral("5321112233")};
    switch (kind) {
    case Kind::Trade:
        return {name,
                phone,
                {QStringLiteral("addressInput"), QStringLiteral("Kadıköy")},
                {QStringLiteral("tcInput"), QStringLiteral("12345678901")},
                {QStringLiteral("sellPriceInput"), QStringLiteral("1250,50")},
                {QStringLiteral("buyPriceInput"), QStringLiteral("900")}};
    case Kind::Appointments:
    case Kind::Quotes:
        return {name,
                phone,
                {QStringLiteral("feeInput"), QStringLiteral("750,50")},
                {QStringLiteral("partPriceInput"), QStringLiteral("300")}};
    default:
        return {name, phone};
    }
}

int storedCount(const AppProvider& provider, Kind kind) {
    switch (kind) {
    case Kind::Trade:
        return int(provider.deviceTransactions().size());
    case Kind::Appointments:
        return int(provider.appointments().size());
    case Kind::Quotes:
        return int(provider.quotes().size());
    case Kind::Expenses:
        return int(provider.expenses().size());
    default:
        return int(provider.devices().size());
    }
}

// The part of a page the page area of a screen that size gives it: the rail at its left, the
// message strip at its foot.
QSize pageArea(QSize screen) {
    return screen - QSize(MainScreen::kRailWidth, MessageBar::kHeight);
}

// Twenty-five records of the list the page shows, with three custom fields where it has them:
// a full page of rows and a pager.
void fillShop(AppProvider& provider, Kind kind) {
    if (kind == Kind::Service || kind == Kind::Trade || kind == Kind::Appointments ||
        kind == Kind::Quotes) {
        const QStringList names{"Şarj Aleti", "Ekran Şifresi", "Tahmini Ücret"};
        for (int i = 0; i < names.size(); ++i)
            addFormField(provider, kind,
                         field(QStringLiteral("f%1").arg(i), {.name = names[i], .order = i}));
    }
    for (int i = 1; i <= 25; ++i)
        addRecord(provider, kind, QString::number(i), QStringLiteral("Ayşe Yılmaz %1").arg(i));
}

// What of a record table the user cannot see whole: columns past its view, headers cut, a
// text of a row cut without its tooltip, widget cells narrower than their content.
QStringList cutInTable(const PagedRecordTable* table, bool columnsInView) {
    QStringList cut;
    const QTableView* view = table->view();
    const QHeaderView* header = view->horizontalHeader();
    const QAbstractItemModel* model = view->model();
    if (columnsInView && view->horizontalScrollBar()->maximum() > 0)
        cut << QStringLiteral("columns wider than the view");
    QStyleOptionHeader option;
    option.initFrom(header);
    option.rect = QRect(0, 0, 200, header->height());
    const int labelMargin =
        200 - header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header).width();
    const int textMargin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    const auto fontOf = [view](const QVariant& font) {
        return font.canConvert<QFont>() ? font.value<QFont>() : view->font();
    };
    for (int c = 0; c < model->columnCount(); ++c) {
        const int width = header->sectionSize(c);
        const QString text = model->headerData(c, Qt::Horizontal).toString();
        const QFontMetrics headerMetrics(
            fontOf(model->headerData(c, Qt::Horizontal, Qt::FontRole)));
        const QRect need = headerMetrics.boundingRect(QRect(0, 0, width - labelMargin, 10000),
                                                      Qt::TextWordWrap, text);
        if (need.width() > width - labelMargin || need.height() > header->height())
            cut << QStringLiteral("header ") + text;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            if (const QWidget* cell = view->indexWidget(index)) {
                if (cell->width() < cell->sizeHint().width())
                    cut << QStringLiteral("cell ") + cell->objectName();
                continue;
            }
            // A record's text may end in "…" when its tooltip holds it whole.
            const QString cellText = index.data().toString();
            if (QFontMetrics(fontOf(index.data(Qt::FontRole))).horizontalAdvance(cellText) >
                    width - textMargin &&
                index.data(Qt::ToolTipRole).toString() != cellText)
                cut << QStringLiteral("text ") + cellText;
        }
    }
    cut.removeDuplicates();
    return cut;
}

// A text of the page's own the user sees cut (a label narrower than its text, a button than
// its content, a text out of the window at the side), with the reason.
struct CutText {
    QString text;
    QString toolTip;
    QString where;
};
QList<CutText> cutTexts(QWidget* page) {
    QList<CutText> cut;
    const QRect window = page->rect();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // Record tables have their own rule; a list's cells scroll with it.
        bool inList = false;
        for (QWidget* p = w->parentWidget(); p && !inList; p = p->parentWidget())
            inList = qobject_cast<QAbstractItemView*>(p) != nullptr;
        if (inList)
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w);
            label && !label->wordWrap() && !Qt::mightBeRichText(label->text()))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QRect at(w->mapTo(page, QPoint(0, 0)), w->size());
        QString where;
        if (w->width() < w->sizeHint().width())
            where = QStringLiteral("%1 wide of %2").arg(w->width()).arg(w->sizeHint().width());
        else if (at.right() > window.right())
            where = QStringLiteral("right edge %1 past %2").arg(at.right()).arg(window.right());
        if (!where.isEmpty())
            cut.append({text, w->toolTip(), w->objectName() + QStringLiteral(": ") + where});
    }
    return cut;
}

enum class Edit { Service, Trade, Appointment, Quote, Expense, Product, AddStock };

// The edit dialog of a record stored for it, over `over`.
EditDialogFrame* makeEditDialog(Edit kind, AppProvider& provider, QWidget* over) {
    switch (kind) {
    case Edit::Service:
        provider.addDevice(job(QStringLiteral("1"), QStringLiteral("Ayşe"), december(1)));
        return new ServiceEditDialog(provider, provider.devices().first(),
                                     provider.serviceFormSettings().fields, over);
    case Edit::Trade:
        provider.addDeviceTransaction(trade(QStringLiteral("1"), QStringLiteral("Ayşe"),
                                            december(1), {.type = kTradeSale, .price = 1000}));
        return new DeviceTradeEditDialog(provider, provider.deviceTransactions().first(), over);
    case Edit::Appointment:
        addRecord(provider, Kind::Appointments, QStringLiteral("1"), QStringLiteral("Ayşe"));
        return new AppointmentEditDialog(provider, provider.appointments().first(), over);
    case Edit::Quote:
        addRecord(provider, Kind::Quotes, QStringLiteral("1"), QStringLiteral("Ayşe"));
        return new QuoteEditDialog(provider, provider.quotes().first(), over);
    case Edit::Expense:
        provider.addExpense(expense(QStringLiteral("1"), QStringLiteral("Kira"), december(1),
                                    {.amount = 100, .description = QStringLiteral("Dükkan")}));
        return new ExpenseEditDialog(provider, provider.expenses().first(), over);
    case Edit::Product:
        provider.addProduct(shopProduct(QStringLiteral("1"), QStringLiteral("Kablo")));
        return new ProductEditDialog(provider, provider.products().first(), {}, over);
    case Edit::AddStock:
        break;
    }
    provider.addProduct(shopProduct(QStringLiteral("1"), QStringLiteral("Kablo")));
    return new AddStockDialog(provider, provider.products().first(), over);
}

// The detail dialog of the list's first row, opened by its "Detay" button.
RecordDetailDialog* openListedDetail(QWidget* page) {
    auto* button = page->findChild<QAbstractButton*>(QStringLiteral("detailButton_0"));
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    auto* dialog = page->findChild<RecordDetailDialog*>();
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

// A stored text of `length` characters, in words with Turkish letters and a line break, and a
// character of two halves (a surrogate pair) across the end of an input's part.
QString longStoredText(qsizetype length) {
    const QString words = QStringLiteral("Ekran değişti, şarj soketi temizlendi; ");
    QString text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.truncate(length);
    text[500] = QLatin1Char('\n');
    text.replace(kInputTextLimit - 1, 2, QStringLiteral("😀"));
    return text;
}

// A record of the kind holding text in the named place, its name "Ayşe Uzun".
void addRecordWithText(AppProvider& provider, Kind kind, const QString& place,
                       const QString& text) {
    const QString id = QStringLiteral("1");
    const QString name = QStringLiteral("Ayşe Uzun");
    const QString phone = QStringLiteral("05320000001");
    switch (kind) {
    case Kind::Appointments:
        provider.addAppointment(appointment(id, name, december(18),
                                            {.phone = phone,
                                             .notes = text,
                                             .time = QStringLiteral("10:00"),
                                             .status = "kayit-alindi"}));
        return;
    case Kind::Quotes:
        provider.addQuote(quote(id, name, december(2), {.phone = phone, .notes = text}));
        return;
    case Kind::Trade:
        if (place == QStringLiteral("phone"))
            provider.addDeviceTransaction(
                trade(id, name, december(2), {.type = kTradeSale, .price = 1000, .phone = text}));
        else
            provider.addDeviceTransaction(
                trade(id, name, december(2), {.type = kTradeSale, .price = 1000, .notes = text}));
        return;
    case Kind::Expenses:
        provider.addExpense(expense(id, QStringLiteral("Kira"), december(1),
                                    {.amount = 100, .description = name, .note = text}));
        return;
    default:
        provider.addDevice(job(id, name, december(1), {.phone = phone, .issue = text}));
        return;
    }
}

// The search page's detail popup of its first hit for query.
RecordDetailDialog* openSearchedDetail(QWidget* page, const QString& query) {
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
    auto* list = page->findChild<QListView*>(QStringLiteral("searchResults"));
    if (!field || !list)
        return nullptr;
    typeText(field, query);
    if (!QTest::qWaitFor([list] { return list->isVisible() && list->model()->rowCount() > 0; }))
        return nullptr;
    const QModelIndex first = list->model()->index(0, 0);
    const QRect button =
        SearchResultDelegate::detailButtonRect(list->visualRect(first), list->font());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    auto* dialog = page->findChild<RecordDetailDialog*>(QStringLiteral("searchDetailDialog"));
    return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
}

// A system dialog as the print and save seams open one: a window of its own, modal, with a
// "Cancel" that closes it. Its parent may be none or the main window, whatever is active.
struct SystemDialogClick {
    int clicks = 0;
    bool closed = false;
    void run(QWidget* parent) {
        QDialog window(parent);
        window.setObjectName(QStringLiteral("systemDialog"));
        window.setWindowModality(Qt::ApplicationModal);
        window.resize(320, 200);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
        cancel->move(100, 80);
        QObject::connect(cancel, &QPushButton::clicked, &window, [this, &window] {
            ++clicks;
            window.reject();
        });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return;
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCoreApplication::processEvents(); // what a press queued runs now
        closed = !window.isVisible();
    }
};

struct Shop {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    std::unique_ptr<QWidget> page;

    bool open(Kind kind, QSize size) {
        page = makePage(kind, *provider);
        page->resize(size);
        page->show();
        page->activateWindow();
        if (!QTest::qWaitFor([this] { return page->isActiveWindow(); }))
            return false;
        QCoreApplication::processEvents();
        return true;
    }
};

// A place of the program with multi-line inputs, opened in a shop: the widget that holds them.
using OpenPlace = std::function<QWidget*(Shop&)>;

// Pastes into each multi-line input under root that takes typing, at its end: clipboard data
// without any format, then a picture, then a text beside a picture. Each input that then holds
// anything but what it held with the text after it is named; inputs counts them.
QStringList pasteIntoMultiLineInputs(QWidget* root, int* inputs) {
    QStringList wrong;
    const QString pasted = QStringLiteral("Yapıştırılan not");
    for (auto* input : root->findChildren<QPlainTextEdit*>()) {
        if (!input->isVisible() || input->isReadOnly())
            continue;
        ++*inputs;
        input->setFocus();
        input->moveCursor(QTextCursor::End);
        const QString before = input->toPlainText();
        for (PastedData data : {PastedData::Nothing, PastedData::Picture, PastedData::WithText}) {
            setClipboard(data, pasted);
            QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        }
        if (input->toPlainText() != before + pasted)
            wrong << input->objectName() + QStringLiteral(": ") + input->toPlainText();
    }
    return wrong;
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(OpenPlace)

class TestEveryPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        applyTheme(*qApp); // the program's rules: wheel, focus, dialog frames
    }

    // Every list search of the program folds with the search page's Turkish table: "ışık"
    // and "IŞIK" find "Işık", "İSMAİL" finds "İsmail".
    void listSearchFoldsTurkishLetters_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("found"); // which of the three names
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Stock, Kind::Sales, Kind::Appointments,
                          Kind::Quotes, Kind::Campaign, Kind::Search}) {
            const QByteArray page = kindName(kind).toUtf8();
            QTest::newRow(page + ", ışık") << kind << "ışık" << 0;
            QTest::newRow(page + ", IŞIK") << kind << "IŞIK" << 0;
            QTest::newRow(page + ", İSMAİL") << kind << "İSMAİL" << 1;
        }
    }
    void listSearchFoldsTurkishLetters() {
        QFETCH(Kind, kind);
        QFETCH(QString, query);
        QFETCH(int, found);
        Shop shop;
        const bool products = kind == Kind::Stock || kind == Kind::Sales;
        const QStringList names =
            products ? QStringList{"Işık Kablosu", "İsmail Usta Tornavida", "Mouse"}
                     : QStringList{"Ayşe Işık", "İsmail Kaya", "Mehmet Er"};
        for (int i = 0; i < names.size(); ++i)
            addRecord(*shop.provider, kind, QString::number(i + 1), names[i]);
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        if (kind != Kind::Search)
            QTRY_COMPARE(shownOf(shop.page.get(), names), names);
        auto* search = shop.page->findChild<QLineEdit*>(QStringLiteral("searchField"));
        QVERIFY(search);
        search->setFocus();
        typeText(search, query);
        QTRY_COMPARE(shownOf(shop.page.get(), names), QStringList{names[found]});
    }

    // Six custom fields, the last one required, at a laptop's size: each has its slot on
    // screen inside the form. A refused save leads to the first field in error in reading
    // order, wherever the page was scrolled (the name from the bottom of the page; the sixth
    // custom field once the page's own inputs are filled), and "Zorunlu alan" goes from each
    // input as it is filled; nothing is stored.
    void formsShowAndLeadToEveryField_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("window");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Appointments, Kind::Quotes}) {
            const QByteArray page = kindName(kind).toUtf8();
            QTest::newRow(page + " 1366x768") << kind << QSize(1366, 768);
            QTest::newRow(page + " 1024x768") << kind << QSize(1024, 768);
        }
    }
    void formsShowAndLeadToEveryField() {
        QFETCH(Kind, kind);
        QFETCH(QSize, window);
        Shop shop;
        for (int i = 1; i <= 6; ++i)
            addFormField(
                *shop.provider, kind,
                field(QStringLiteral("f%1").arg(i),
                      {.name = QStringLiteral("Alan %1").arg(i), .required = i == 6, .order = i}));
        QVERIFY(shop.open(kind, window));
        auto* block = shop.page->findChild<CustomFormFields*>();
        QVERIFY(block);
        RecordForm* form = nullptr;
        for (QWidget* w = block; w && !form; w = w->parentWidget())
            form = qobject_cast<RecordForm*>(w);
        QVERIFY(form);
        QTRY_VERIFY(block->height() > 0);
        QList<QRect> taken;
        for (int i = 1; i <= 6; ++i) {
            const QString id = QStringLiteral("f%1").arg(i);
            auto* input = block->findChild<QLineEdit*>(QStringLiteral("customField_") + id);
            QVERIFY2(input && input->isVisible(), qPrintable(id));
            const QRect inBlock(input->mapTo(block, QPoint(0, 0)), input->size());
            QVERIFY2(block->rect().contains(inBlock), qPrintable(id));
            const QRect inForm(input->mapTo(form, QPoint(0, 0)), input->size());
            QVERIFY2(form->rect().contains(inForm), qPrintable(id));
            for (const QRect& other : std::as_const(taken))
                QVERIFY2(!other.intersects(inForm), qPrintable(id));
            taken << inForm;
        }

        QScrollArea* scroll = pageScroll(shop.page.get());
        QVERIFY(scroll);
        QPushButton* submit = form->submitButton();
        scroll->ensureWidgetVisible(submit, 0, 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        submit->click();
        QCOMPARE(storedCount(*shop.provider, kind), 0);
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("customerNameInput"));
        QTRY_VERIFY(name->hasFocus());
        QVERIFY(inView(name));
        QVERIFY(shownErrors(form).contains(QStringLiteral("customFieldError_f6")));

        for (const auto& [input, text] : ownRequired(kind)) {
            auto* edit = form->findChild<QLineEdit*>(input);
            QVERIFY2(edit, qPrintable(input));
            if (edit->isVisible())
                typeText(edit, text);
        }
        if (auto* condition = form->findChild<QComboBox*>(QStringLiteral("conditionInput")))
            choose(condition, condition->itemText(0));
        // Each own input lost its error as it was filled; the custom field's stays.
        QCOMPARE(shownErrors(form), QStringList{"customFieldError_f6"});

        scroll->verticalScrollBar()->setValue(0);
        submit->click();
        QCOMPARE(storedCount(*shop.provider, kind), 0);
        auto* required = block->findChild<QLineEdit*>(QStringLiteral("customField_f6"));
        QTRY_VERIFY(required->hasFocus());
        QVERIFY(inView(required));
        typeText(required, QStringLiteral("X"));
        QCOMPARE(shownErrors(form), QStringList());
    }

    // The forms without custom fields lead to their first empty required input too.
    void refusedSaveLeadsToTheFirstEmptyInput_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("led");
        QTest::newRow("stock") << Kind::Stock << "productNameInput"
                               << "productCategoryInput";
        QTest::newRow("expenses") << Kind::Expenses << "expenseDescriptionInput"
                                  << "expenseAmountInput";
    }
    void refusedSaveLeadsToTheFirstEmptyInput() {
        QFETCH(Kind, kind);
        QFETCH(QString, filled);
        QFETCH(QString, led);
        Shop shop;
        QVERIFY(shop.open(kind, QSize(1024, 768)));
        if (kind == Kind::Stock)
            shop.page->findChild<QPushButton*>(QStringLiteral("addProductButton"))->click();
        auto* form = shop.page->findChild<RecordForm*>();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());
        typeText(form->findChild<QLineEdit*>(filled), QStringLiteral("Kablo"));
        form->submitButton()->setFocus();
        form->submitButton()->click();
        QCOMPARE(kind == Kind::Stock ? int(shop.provider->products().size())
                                     : int(shop.provider->expenses().size()),
                 0);
        auto* input = form->findChild<QWidget*>(led);
        QTRY_VERIFY(input->hasFocus());
        QVERIFY(inView(input));
        QVERIFY(!shownErrors(form).isEmpty());
    }

    // Tab runs through a page's form as the eye reads it, left to right and line by line,
    // custom fields included, every input once, and ends at the form's submit button; also
    // when the custom fields arrive while the page shows (settings saved meanwhile), which
    // makes their inputs anew.
    void tabFollowsTheForm_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("fieldsWhileOpen");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Stock, Kind::Appointments, Kind::Quotes,
                          Kind::Expenses}) {
            QTest::newRow(kindName(kind).toUtf8()) << kind << false;
            if (kind != Kind::Stock && kind != Kind::Expenses)
                QTest::newRow((kindName(kind) + QStringLiteral(" fields while open")).toUtf8())
                    << kind << true;
        }
    }
    void tabFollowsTheForm() {
        QFETCH(Kind, kind);
        QFETCH(bool, fieldsWhileOpen);
        Shop shop;
        const auto addFields = [&] {
            if (kind != Kind::Stock && kind != Kind::Expenses)
                for (int i = 1; i <= 3; ++i)
                    addFormField(*shop.provider, kind,
                                 field(QStringLiteral("f%1").arg(i),
                                       {.name = QStringLiteral("Alan %1").arg(i), .order = i}));
        };
        if (!fieldsWhileOpen)
            addFields();
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        if (fieldsWhileOpen) {
            addFields();
            QTRY_VERIFY(shop.page->findChild<QWidget*>(QStringLiteral("customField_f3")));
        }
        if (kind == Kind::Stock)
            shop.page->findChild<QPushButton*>(QStringLiteral("addProductButton"))->click();
        auto* form = shop.page->findChild<RecordForm*>();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());
        QCoreApplication::processEvents();
        const auto at = [form](QWidget* w) {
            return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
        };
        // Laid out (a card just opened settles from the event loop): the submit button under
        // every input.
        QTRY_VERIFY([&] {
            for (QWidget* w : tabStopsIn(form))
                if (w->isVisible() && w != form->submitButton() && w != form->cancelButton() &&
                    at(w).bottom() > at(form->submitButton()).top())
                    return false;
            return true;
        }());
        // From the first Tab stop of the form: the title line's controls, then the slots.
        QWidget* first = nullptr;
        for (QWidget* w : tabStopsIn(form))
            if (!first && w->isVisible() && w->isEnabled())
                first = w;
        QVERIFY(first);
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visited{first};
        for (int i = 0; i < 80 && visited.last() != form->submitButton(); ++i) {
            QTest::keyClick(visited.last(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(visited.last(), static_cast<QWidget*>(form->submitButton()));
        constexpr int kSameLine = 4;
        for (qsizetype i = 1; i < visited.size(); ++i) {
            QWidget* a = visited[i - 1];
            QWidget* b = visited[i];
            const QString step = a->objectName() + QStringLiteral(" → ") + b->objectName();
            QVERIFY2(form->isAncestorOf(b), qPrintable(step));
            QVERIFY2(visited.count(b) == 1, qPrintable(step));
            const QRect ra = at(a);
            const QRect rb = at(b);
            const bool below = rb.top() > ra.top() + kSameLine;
            const bool rightOnTheLine =
                qAbs(rb.top() - ra.top()) <= kSameLine && rb.left() > ra.left();
            QVERIFY2(below || rightOnTheLine,
                     qPrintable(step + QStringLiteral(": (%1,%2) then (%3,%4)")
                                           .arg(ra.left())
                                           .arg(ra.top())
                                           .arg(rb.left())
                                           .arg(rb.top())));
        }
        // Every input of the form that takes Tab was on the way.
        for (QWidget* w : tabStopsIn(form))
            if (w->isVisible() && w->isEnabled())
                QVERIFY2(visited.contains(w), qPrintable(w->objectName()));
    }

    // Keyboard only: the form filled, Tab to its submit button and Enter stores the record;
    // the cursor is then back in the form's first input (not in the list's search, where the
    // disabled button handed the focus on, nor on a dropdown before it), ready for the next
    // record, and the page shows it, however far down it was scrolled.
    // A store that fails keeps every input and leaves the cursor on the button, not in the
    // list's search where the disabled button handed it on.
    void savedRecordReturnsToTheFirstInput_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<bool>("series"); // the appointment form's series of two
        for (Kind kind :
             {Kind::Service, Kind::Trade, Kind::Appointments, Kind::Quotes, Kind::Expenses}) {
            if (kind != Kind::Trade) // stores only with two photos: its own test stores one
                QTest::newRow(kindName(kind).toUtf8() + ", stored") << kind << false << false;
            QTest::newRow(kindName(kind).toUtf8() + ", store fails") << kind << true << false;
        }
        QTest::newRow("appointments, a series stored") << Kind::Appointments << false << true;
    }
    void savedRecordReturnsToTheFirstInput() {
        QFETCH(Kind, kind);
        QFETCH(bool, storeFails);
        QFETCH(bool, series);
        Shop shop;
        fillShop(*shop.provider, kind); // a list long enough to scroll the form away
        const int before = storedCount(*shop.provider, kind);
        if (kind == Kind::Trade) {
            // Two photos, copied into the data folder as a pick does.
            QStringList photos;
            for (const char* name : {"on.png", "arka.png"}) {
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(Qt::red);
                const QString path = shop.tmp.root() + QLatin1Char('/') + QLatin1String(name);
                QVERIFY(image.save(path));
                photos << path;
            }
            shop.platform.picker.answer = photos;
        }
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        auto* form = shop.page->findChild<RecordForm*>();
        QVERIFY(form);
        QList<QPair<QString, QString>> inputs = ownRequired(kind);
        if (kind == Kind::Expenses)
            inputs = {{QStringLiteral("expenseDescriptionInput"), QStringLiteral("Kira")},
                      {QStringLiteral("expenseAmountInput"), QStringLiteral("1250,50")}};
        for (const auto& [name, text] : inputs) {
            auto* edit = form->findChild<QLineEdit*>(name);
            QVERIFY2(edit, qPrintable(name));
            typeText(edit, text);
        }
        if (kind == Kind::Service) {
            shop.platform.dates.dateAnswer = QDate(2026, 12, 1);
            form->findChild<QPushButton*>(QStringLiteral("dateButton"))->click();
        }
        if (kind == Kind::Trade) {
            choose(form->findChild<QComboBox*>(QStringLiteral("conditionInput")),
                   form->findChild<QComboBox*>(QStringLiteral("conditionInput"))->itemText(0));
            form->findChild<QToolButton*>(QStringLiteral("addPhotoButton"))->click();
        }
        if (series) {
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("seriesModeChip")),
                              Qt::LeftButton);
            choose(form->findChild<QComboBox*>(QStringLiteral("seriesCountInput")),
                   QStringLiteral("2"));
        }
        // The input a user types the next record into first.
        auto* first = form->findChild<QLineEdit*>(kind == Kind::Expenses
                                                      ? QStringLiteral("expenseDescriptionInput")
                                                      : QStringLiteral("customerNameInput"));
        QVERIFY(first);
        first->setFocus();
        for (int i = 0; i < 40 && QApplication::focusWidget() != form->submitButton(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->submitButton()));
        // Meanwhile the page went down to the list.
        QScrollArea* column = nullptr;
        for (QWidget* w = form->parentWidget(); w && !column; w = w->parentWidget())
            column = qobject_cast<QScrollArea*>(w);
        QVERIFY(column);
        const auto inSight = [column](QWidget* w) {
            const QRect at(w->mapTo(column->viewport(), QPoint(0, 0)), w->size());
            return column->viewport()->rect().contains(at);
        };
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        QVERIFY(!inSight(first));
        if (storeFails) {
            const char* table = kind == Kind::Trade          ? "DROP TABLE device_transactions"
                                : kind == Kind::Appointments ? "DROP TABLE appointments"
                                : kind == Kind::Quotes       ? "DROP TABLE quotes"
                                : kind == Kind::Expenses     ? "DROP TABLE expenses"
                                                             : "DROP TABLE devices";
            AppDatabase::instance().database().exec(table);
        }
        MessageBar::clearLastMessage();
        QTest::keyClick(form->submitButton(), Qt::Key_Return);
        if (storeFails) {
            QTRY_VERIFY(!MessageBar::lastMessage().text.isEmpty());
            QCOMPARE(storedCount(*shop.provider, kind), before);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->submitButton()));
            for (const auto& [name, text] : inputs) // every input kept as typed
                QVERIFY2(!form->findChild<QLineEdit*>(name)->text().isEmpty(), qPrintable(name));
            return;
        }
        QTRY_COMPARE(storedCount(*shop.provider, kind), before + (series ? 2 : 1));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        QVERIFY(inSight(first));
        // Its caption above it too.
        QVERIFY(column->viewport()->rect().contains(
            first->parentWidget()->mapTo(column->viewport(), QPoint(0, 0))));
        // What the user sees: the next name typed at once lands in that input.
        typeText(QApplication::focusWidget(), QStringLiteral("Veli"));
        QCOMPARE(first->text(), QStringLiteral("Veli"));
    }

    // Every edit dialog opens in its first input with "Kaydet" its one default button; Enter
    // in a one-line input saves, Enter on a focused "İptal" and Esc close it storing nothing.
    void editDialogKeys_data() {
        QTest::addColumn<Edit>("kind");
        QTest::addColumn<QString>("keys"); // "enter", "cancel" (Enter on İptal) or "esc"
        const QList<QPair<Edit, QByteArray>> dialogs{
            {Edit::Service, "service"},         {Edit::Trade, "trade"},
            {Edit::Appointment, "appointment"}, {Edit::Quote, "quote"},
            {Edit::Expense, "expense"},         {Edit::Product, "product"},
            {Edit::AddStock, "add stock"}};
        for (const auto& [kind, name] : dialogs) {
            QTest::newRow(name + ", Enter") << kind << "enter";
            QTest::newRow(name + ", Enter on İptal") << kind << "cancel";
            QTest::newRow(name + ", Esc") << kind << "esc";
        }
    }
    void editDialogKeys() {
        QFETCH(Edit, kind);
        QFETCH(QString, keys);
        Shop shop;
        QWidget window;
        window.resize(1366, 768);
        window.show();
        QPointer<EditDialogFrame> dialog = makeEditDialog(kind, *shop.provider, &window);
        QSignalSpy saved(dialog.data(), &EditDialogFrame::saved);
        dialog->open();
        QTRY_VERIFY(dialog->isActiveWindow());
        QCOMPARE(defaultButtons(dialog), QStringList{"editSaveButton"});
        // It opens in an input of its column; Enter is pressed in its first one-line input.
        QTRY_VERIFY(QApplication::focusWidget() &&
                    tabStopsIn(dialog->body()).contains(QApplication::focusWidget()));
        QLineEdit* first = nullptr;
        for (QWidget* w : tabStopsIn(dialog->body()))
            if (auto* line = qobject_cast<QLineEdit*>(w); line && !first)
                first = line;
        QVERIFY(first);
        first->setFocus();
        if (kind == Edit::AddStock)
            typeText(first, QStringLiteral("2")); // an empty quantity is "not yet"
        if (keys == QStringLiteral("enter")) {
            QTest::keyClick(first, Qt::Key_Return);
        } else if (keys == QStringLiteral("cancel")) {
            while (QApplication::focusWidget() != dialog->cancelButton())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(dialog->cancelButton(), Qt::Key_Return);
        } else {
            QTest::keyClick(first, Qt::Key_Escape);
        }
        QTRY_VERIFY(!dialog->isVisible());
        const bool stored = keys == QStringLiteral("enter");
        QCOMPARE(saved.size(), stored ? 1 : 0);
        QCOMPARE(dialog->result(), stored ? int(QDialog::Accepted) : int(QDialog::Rejected));
        delete dialog.data();
    }

    // Every list of every page at a laptop's size: at 1366×768 all its columns show whole, in
    // the view and in the window; on a narrower screen a list wider than its view has its
    // sideways scroll bar where the window shows the list, wherever the page is scrolled,
    // never only under its last row. Headers (wrapped where one line is too narrow) and the
    // row buttons are whole at both sizes; a record's text cut with "…" is whole in its
    // tooltip.
    void listsShowAllTheirColumns_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("screen");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Stock, Kind::Appointments, Kind::Quotes,
                          Kind::Expenses}) {
            const QByteArray page = kindName(kind).toUtf8();
            QTest::newRow(page + " 1366x768") << kind << QSize(1366, 768);
            QTest::newRow(page + " 1024x768") << kind << QSize(1024, 768);
        }
    }
    void listsShowAllTheirColumns() {
        QFETCH(Kind, kind);
        QFETCH(QSize, screen);
        Shop shop;
        fillShop(*shop.provider, kind);
        QVERIFY(shop.open(kind, pageArea(screen)));
        const bool wide = screen.width() >= 1366;
        QList<PagedRecordTable*> tables;
        for (PagedRecordTable* t : shop.page->findChildren<PagedRecordTable*>())
            if (t->isVisible())
                tables << t;
        QCOMPARE(tables.size(), 1);
        PagedRecordTable* table = tables.first();
        QTableView* view = table->view();
        QTRY_COMPARE(view->model()->rowCount(), 20);
        QCOMPARE(cutInTable(table, wide).join(QLatin1Char('\n')), QString());
        QScrollArea* scroll = pageScroll(shop.page.get());
        QVERIFY(scroll);
        if (wide || view->horizontalScrollBar()->maximum() == 0) {
            QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
            const QRect inPage(view->mapTo(scroll->viewport(), QPoint(0, 0)), view->size());
            QVERIFY2(inPage.right() <= scroll->viewport()->width() - 1,
                     qPrintable(QString::number(inPage.right())));
            return;
        }
        // Wherever the page is scrolled to, a sideways bar of the list is in the window while
        // its rows are, and it moves the list.
        int seen = 0;
        QScrollBar* pageBar = scroll->verticalScrollBar();
        for (int part = 0; part <= 4; ++part) {
            pageBar->setValue(pageBar->maximum() * part / 4);
            QCoreApplication::processEvents();
            const QRect shown = QRect(view->mapTo(scroll->viewport(), QPoint(0, 0)), view->size()) &
                                scroll->viewport()->rect();
            const int rowsTop =
                view->mapTo(scroll->viewport(), QPoint(0, view->horizontalHeader()->height())).y();
            if (shown.isEmpty() || shown.bottom() < rowsTop + 40)
                continue; // no row of the list in the window
            ++seen;
            QScrollBar* bar = nullptr;
            for (QScrollBar* b : table->findChildren<QScrollBar*>())
                if (b->orientation() == Qt::Horizontal && b->isVisible() && inView(b))
                    bar = b;
            QVERIFY2(bar, qPrintable(QStringLiteral("page scrolled to %1").arg(pageBar->value())));
            bar->setValue(bar->maximum());
            QCOMPARE(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->maximum());
            bar->setValue(0);
            QCOMPARE(view->horizontalScrollBar()->value(), 0);
        }
        QVERIFY(seen > 0);
    }

    // An error text that shows or goes moves no input: a click aimed at the next input
    // lands on it. A refused save shows the form's errors, typing takes one away; every
    // input of the form stays where it was.
    void errorsMoveNoInput_data() {
        QTest::addColumn<Kind>("kind");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Stock, Kind::Appointments, Kind::Quotes,
                          Kind::Expenses})
            QTest::newRow(kindName(kind).toUtf8()) << kind;
    }
    void errorsMoveNoInput() {
        QFETCH(Kind, kind);
        Shop shop;
        if (kind != Kind::Stock && kind != Kind::Expenses)
            addFormField(
                *shop.provider, kind,
                field(QStringLiteral("f1"), {.name = QStringLiteral("Alan"), .required = true}));
        QVERIFY(shop.open(kind, pageArea(QSize(1366, 768))));
        if (kind == Kind::Stock)
            shop.page->findChild<QPushButton*>(QStringLiteral("addProductButton"))->click();
        auto* form = shop.page->findChild<RecordForm*>();
        QVERIFY(form);
        QTRY_VERIFY(form->isVisible());
        QCoreApplication::processEvents();
        // Laid out (a card just opened settles from the event loop): the same places twice.
        const QStringList before = settledTabStops(form);
        QVERIFY(!before.isEmpty());
        form->submitButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!shownErrors(form).isEmpty());
        QCOMPARE(tabStopPlaces(form), before);
        auto* first = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(first);
        const qsizetype errors = shownErrors(form).size();
        typeText(first, QStringLiteral("Ali"));
        QCoreApplication::processEvents();
        QCOMPARE(shownErrors(form).size(), errors - 1);
        QCOMPARE(tabStopPlaces(form), before);
    }

    // No text of a page is cut at 1366×768: no label narrower than its text, no button than
    // its content, nothing past the window's side. On a smaller screen a text that is cut
    // shows whole in its tooltip.
    void noTextIsCut_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("screen");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Stock, Kind::Sales, Kind::Appointments,
                          Kind::Quotes, Kind::Expenses, Kind::Campaign, Kind::Search, Kind::Reports,
                          Kind::Settings}) {
            const QByteArray page = kindName(kind).toUtf8();
            QTest::newRow(page + " 1366x768") << kind << QSize(1366, 768);
            QTest::newRow(page + " 1024x768") << kind << QSize(1024, 768);
        }
    }
    void noTextIsCut() {
        QFETCH(Kind, kind);
        QFETCH(QSize, screen);
        Shop shop;
        fillShop(*shop.provider, kind);
        QVERIFY(shop.open(kind, pageArea(screen)));
        // The appointment form's series choices too.
        if (auto* series = shop.page->findChild<QPushButton*>(QStringLiteral("seriesModeChip")))
            series->click();
        QCoreApplication::processEvents();
        const bool wide = screen.width() >= 1366;
        if (wide) {
            QScrollArea* scroll = pageScroll(shop.page.get());
            QVERIFY(!scroll || scroll->horizontalScrollBar()->maximum() == 0);
        }
        QStringList failures;
        for (const CutText& cut : cutTexts(shop.page.get()))
            if (wide || !cut.toolTip.contains(cut.text))
                failures << cut.text + QStringLiteral(" (") + cut.where + QStringLiteral(")");
        QCOMPARE(failures, QStringList());
    }

    // The service detail dialog holds the template box with its own save button: it is not
    // the dialog's default, so Enter on a focused status chip stores that status and leaves
    // the templates alone; Esc closes the dialog.
    void detailDialogKeys() {
        Shop shop;
        shop.provider->addDevice(job(QStringLiteral("1"), QStringLiteral("Ayşe"), december(1),
                                     {.status = QStringLiteral("servise-alindi")}));
        QWidget window;
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<ServiceDetailDialog> dialog = showDetailWindow(
            new ServiceDetailDialog(*shop.provider, shop.provider->devices().first(), &window));
        QVERIFY(dialog);
        dialog->activateWindow();
        QTRY_VERIFY(dialog->isActiveWindow());
        QCOMPARE(defaultButtons(dialog), QStringList());
        QSignalSpy changed(shop.provider.get(), &AppProvider::changed);
        auto* chip = dialog->findChild<Chip*>(QStringLiteral("statusChip_tamamlandi"));
        QVERIFY(chip);
        chip->setFocus();
        QTest::keyClick(chip, Qt::Key_Return);
        QTRY_COMPARE(shop.provider->devices().first().status, QStringLiteral("tamamlandi"));
        QCOMPARE(changed.size(), 1); // the status only: no template was stored
        QTRY_VERIFY(dialog->findChild<Chip*>(QStringLiteral("statusChip_tamamlandi")));
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.data();
        QTest::keyClick(focus, Qt::Key_Escape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // A print or save dialog opened from a detail dialog takes its own clicks: the first
    // click on its "Cancel" closes it, and the detail dialog behind it stays open (it closes
    // only on a click on the page below it).
    void detailDialogLeavesClicksToTheWindowsItOpens_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("save"); // the save dialog, else the print dialog
        const QList<QPair<Kind, QString>> actions{{Kind::Service, "printReceiptButton"},
                                                  {Kind::Trade, "printReceiptButton"},
                                                  {Kind::Appointments, "printReceiptButton"},
                                                  {Kind::Quotes, "printQuoteButton"},
                                                  {Kind::Quotes, "sharePdfButton"}};
        for (const auto& [kind, button] : actions) {
            const QByteArray row = kindName(kind).toUtf8() + ", " + button.toUtf8();
            if (button != QStringLiteral("sharePdfButton"))
                QTest::newRow(row + ", print dialog") << kind << button << false;
            if (button != QStringLiteral("printQuoteButton"))
                QTest::newRow(row + ", save dialog") << kind << button << true;
        }
    }
    void detailDialogLeavesClicksToTheWindowsItOpens() {
        QFETCH(Kind, kind);
        QFETCH(QString, button);
        QFETCH(bool, save);
        Shop shop;
        addRecord(*shop.provider, kind, QStringLiteral("1"), QStringLiteral("Ayşe"));
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        QPointer<RecordDetailDialog> detail = openListedDetail(shop.page.get());
        QVERIFY(detail);
        SystemDialogClick click;
        // The print dialog comes without a parent, the save dialog with the main window's.
        if (save)
            shop.platform.save.whileOpen = [&](const SaveRequest&) {
                click.run(shop.page->window());
            };
        else
            shop.platform.print.whileOpen = [&](const PrintJob&) { click.run(nullptr); };
        auto* action = detail->findChild<QPushButton*>(button);
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(save ? shop.platform.save.requests.size() : shop.platform.print.jobs.size(), 1);
        QCOMPARE(click.clicks, 1);
        QVERIFY(click.closed);
        QCoreApplication::processEvents();
        QVERIFY(detail && detail->isVisible());
        // The page below still closes it.
        QTest::mouseClick(shop.page.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!detail || !detail->isVisible());
    }

    // An action of every detail dialog takes no second press while its print dialog or its
    // question is open: the button is disabled meanwhile and a press on it starts nothing.
    void detailActionTakesNoSecondPress_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("button");
        const QList<QPair<Kind, QString>> actions{
            {Kind::Service, "printReceiptButton"},      {Kind::Service, "deleteRecordButton"},
            {Kind::Trade, "printReceiptButton"},        {Kind::Trade, "deleteRecordButton"},
            {Kind::Appointments, "printReceiptButton"}, {Kind::Quotes, "printQuoteButton"}};
        for (const auto& [kind, button] : actions)
            QTest::newRow((kindName(kind) + ", " + button).toUtf8()) << kind << button;
    }
    void detailActionTakesNoSecondPress() {
        QFETCH(Kind, kind);
        QFETCH(QString, button);
        Shop shop;
        addRecord(*shop.provider, kind, QStringLiteral("1"), QStringLiteral("Ayşe"));
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        QPointer<RecordDetailDialog> detail = openListedDetail(shop.page.get());
        QVERIFY(detail);
        QPointer<QPushButton> action = detail->findChild<QPushButton*>(button);
        QVERIFY(action);
        QList<bool> enabledWhileOpen;
        auto pressAgain = [&] {
            // Once: a press that is taken opens the dialog again.
            if (!enabledWhileOpen.isEmpty())
                return;
            enabledWhileOpen << action->isEnabled();
            QTest::mouseClick(action, Qt::LeftButton);
        };
        const bool question = button == QStringLiteral("deleteRecordButton");
        if (question) {
            shop.platform.confirmer.answer = false;
            shop.platform.confirmer.whileAsked = [&](const ConfirmOptions&) { pressAgain(); };
        } else {
            shop.platform.print.whileOpen = [&](const PrintJob&) { pressAgain(); };
        }
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(enabledWhileOpen, QList<bool>{false});
        QCOMPARE(question ? shop.platform.confirmer.asked.size() : shop.platform.print.jobs.size(),
                 1);
        QVERIFY(detail && detail->isVisible());
        QVERIFY(action && action->isEnabled());
        detail->close();
    }

    // "WhatsApp Gönder" of every detail dialog: a link the system cannot open (no handler for
    // it, though it was thought openable) shows "WhatsApp açılamadı".
    void detailDialogReportsUnopenedWhatsAppLink_data() {
        QTest::addColumn<Kind>("kind");
        for (Kind kind : {Kind::Service, Kind::Trade, Kind::Appointments, Kind::Quotes})
            QTest::newRow(kindName(kind).toUtf8()) << kind;
    }
    void detailDialogReportsUnopenedWhatsAppLink() {
        QFETCH(Kind, kind);
        Shop shop;
        addRecord(*shop.provider, kind, QStringLiteral("1"), QStringLiteral("Ayşe"));
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        QPointer<RecordDetailDialog> detail = openListedDetail(shop.page.get());
        QVERIFY(detail);
        shop.platform.links.canOpenAnswer = true;
        shop.platform.links.openAnswer = false;
        MessageBar::clearLastMessage();
        QTest::mouseClick(detail->findChild<QPushButton*>(QStringLiteral("whatsappSendButton")),
                          Qt::LeftButton);
        QCOMPARE(shop.platform.links.opened.size(), 1);
        QCOMPARE(MessageBar::lastMessage().text, QStringLiteral("WhatsApp açılamadı"));
        QVERIFY(detail && detail->isVisible());
        detail->close();
    }

    // A detail dialog with its edit dialog over it shows the record as stored: the amount
    // typed into the edit dialog and saved replaces the old one in the detail dialog below.
    // Every multi-line input of every page, edit dialog and template box takes a paste's plain
    // text and nothing else: clipboard data without any format (the program copied from was
    // closed) ended the program at Ctrl+V.
    void multiLineInputsTakeOnlyPlainText_data() {
        QTest::addColumn<OpenPlace>("open");
        QTest::addColumn<int>("inputs");
        // Forms with a custom "textarea" field, where their form shows one.
        const auto form = [](Kind kind, bool textArea) -> OpenPlace {
            return [kind, textArea](Shop& shop) -> QWidget* {
                if (textArea)
                    addFormField(*shop.provider, kind,
                                 field(QStringLiteral("notlar"),
                                       {.name = QStringLiteral("Ek Not"), .type = "textarea"}));
                if (!shop.open(kind, QSize(1366, 768)))
                    return nullptr;
                if (kind == Kind::Stock)
                    QTest::mouseClick(childNamed<QPushButton>(shop.page.get(), "addProductButton"),
                                      Qt::LeftButton);
                return shop.page.get();
            };
        };
        QTest::newRow("service form") << form(Kind::Service, true) << 2;
        QTest::newRow("trade form") << form(Kind::Trade, false) << 1;
        QTest::newRow("stock add card") << form(Kind::Stock, false) << 1;
        QTest::newRow("appointment form") << form(Kind::Appointments, true) << 3;
        QTest::newRow("quote form") << form(Kind::Quotes, true) << 2;
        QTest::newRow("expense form") << form(Kind::Expenses, false) << 1;
        QTest::newRow("campaign message") << form(Kind::Campaign, false) << 1;
        QTest::newRow("company card") << form(Kind::Settings, false) << 1;

        // The template boxes of the detail dialogs, or the trade's template dialog.
        const auto templates = [](Kind kind) -> OpenPlace {
            return [kind](Shop& shop) -> QWidget* {
                addRecord(*shop.provider, kind, QStringLiteral("1"), QStringLiteral("Ayşe"));
                if (!shop.open(kind, QSize(1366, 768)))
                    return nullptr;
                RecordDetailDialog* detail = openListedDetail(shop.page.get());
                if (!detail || kind != Kind::Trade)
                    return detail;
                QTest::mouseClick(childNamed<QPushButton>(detail, "editTemplatesButton"),
                                  Qt::LeftButton);
                auto* dialog = detail->findChild<QDialog*>(QStringLiteral("templateEditorDialog"));
                return dialog && QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
            };
        };
        QTest::newRow("service detail") << templates(Kind::Service) << 2;
        QTest::newRow("appointment detail") << templates(Kind::Appointments) << 2;
        QTest::newRow("quote detail") << templates(Kind::Quotes) << 3;
        QTest::newRow("trade templates") << templates(Kind::Trade) << 2;

        const auto edit = [](Edit kind, std::optional<Kind> fields) -> OpenPlace {
            return [kind, fields](Shop& shop) -> QWidget* {
                if (fields)
                    addFormField(*shop.provider, *fields,
                                 field(QStringLiteral("notlar"),
                                       {.name = QStringLiteral("Ek Not"), .type = "textarea"}));
                if (!shop.open(Kind::Reports, QSize(1366, 768)))
                    return nullptr;
                EditDialogFrame* dialog = makeEditDialog(kind, *shop.provider, shop.page.get());
                dialog->open();
                return QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
            };
        };
        QTest::newRow("service edit") << edit(Edit::Service, Kind::Service) << 1;
        QTest::newRow("trade edit") << edit(Edit::Trade, Kind::Trade) << 2;
        QTest::newRow("appointment edit") << edit(Edit::Appointment, Kind::Appointments) << 2;
        QTest::newRow("quote edit") << edit(Edit::Quote, Kind::Quotes) << 2;
        QTest::newRow("expense edit") << edit(Edit::Expense, std::nullopt) << 1;
    }
    void multiLineInputsTakeOnlyPlainText() {
        QFETCH(OpenPlace, open);
        QFETCH(int, inputs);
        Shop shop;
        QWidget* place = open(shop);
        QVERIFY(place);
        int found = 0;
        const QStringList wrong = pasteIntoMultiLineInputs(place, &found);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
        QCOMPARE(found, inputs);
    }

    // A stored text of any length opens in a detail as fast as a short one: what the detail
    // lays out is its beginning (Qt lays out a label's whole text, and a megabyte took the
    // detail a minute), and a press puts the whole in its place, part by part.
    void detailsShowLongTextsCut_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("searched"); // the search page's popup of that record
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("length");
        QTest::newRow("appointment notes, a megabyte") << Kind::Appointments << false << "notes"
                                                       << "Açıklama" << 1000000;
        QTest::newRow("quote notes") << Kind::Quotes << false << "notes"
                                     << "İşlem Açıklaması" << 25200;
        QTest::newRow("trade notes") << Kind::Trade << false << "notes"
                                     << "Notlar" << 25200;
        QTest::newRow("trade phone") << Kind::Trade << false << "phone"
                                     << "Telefon" << 25200;
        QTest::newRow("service issue") << Kind::Service << false << "issue"
                                       << "Arıza" << 25200;
        QTest::newRow("expense note") << Kind::Expenses << false << "note"
                                      << "Not:" << 25200;
        QTest::newRow("search, appointment notes") << Kind::Appointments << true << "notes"
                                                   << "İşlem Açıklaması" << 25200;
        QTest::newRow("search, quote notes") << Kind::Quotes << true << "notes"
                                             << "İşlem Açıklaması" << 25200;
        QTest::newRow("search, trade phone") << Kind::Trade << true << "phone"
                                             << "Telefon" << 25200;
    }
    void detailsShowLongTextsCut() {
        QFETCH(Kind, kind);
        QFETCH(bool, searched);
        QFETCH(QString, place);
        QFETCH(QString, row);
        QFETCH(int, length);
        Shop shop;
        const QString text = longStoredText(length);
        addRecordWithText(*shop.provider, kind, place, text);
        QVERIFY(shop.open(searched ? Kind::Search : kind, QSize(1366, 768)));
        QPointer<RecordDetailDialog> detail =
            searched ? openSearchedDetail(shop.page.get(), QStringLiteral("Ayşe Uzun"))
                     : openListedDetail(shop.page.get());
        QVERIFY(detail);

        for (const QLabel* label : detail->findChildren<QLabel*>()) {
            QVERIFY2(label->text().size() <= kParagraphTextLimit + 1,
                     qPrintable(label->objectName()));
            QVERIFY(label->toolTip().size() < kTooltipTextLimit + 100);
        }
        const QStringList rows = shownDetailRows(detail);
        qsizetype at = 0;
        while (at < rows.size() && !rows[at].startsWith(row + QLatin1Char('=')))
            ++at;
        QVERIFY2(at < rows.size(), qPrintable(rows.join(QLatin1Char('|'))));
        auto* value = childNamed<QLabel>(detail, QStringLiteral("detailValue_%1").arg(at));
        QCOMPARE(value->text(), shownPart(text, kParagraphTextLimit));

        auto* whole = childNamed<QPushButton>(detail, QStringLiteral("detailWhole_%1").arg(at));
        QVERIFY(whole);
        QTest::mouseClick(whole, Qt::LeftButton);
        auto* view = childNamed<QWidget>(detail, QStringLiteral("detailWholeText_%1").arg(at));
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        QVERIFY(!value->isVisible());
        QVERIFY(detail->isVisible());
        auto* box = childNamed<QPlainTextEdit>(view, "longTextBox");
        auto* next = view->findChild<QToolButton*>(QStringLiteral("pagerNext"));
        QVERIFY(box && box->isReadOnly());
        QString read = box->toPlainText();
        while (next && next->isEnabled()) {
            QVERIFY(box->toPlainText().size() <= kInputTextLimit);
            QTest::mouseClick(next, Qt::LeftButton);
            read += box->toPlainText();
        }
        QCOMPARE(read.size(), text.size());
        QVERIFY(read == text);
        detail->close();
    }

    void detailDialogShowsWhatItsEditStored_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("input"); // the edit dialog's amount
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("expenses") << Kind::Expenses << "editAmountInput"
                                  << "Tutar:=₺1250,50"
                                  << "Tutar:=₺1300,75";
        QTest::newRow("trade") << Kind::Trade << "editPriceInput"
                               << "Satış Fiyatı=₺1250,50"
                               << "Satış Fiyatı=₺1300,75";
        QTest::newRow("appointments") << Kind::Appointments << "editFeeInput"
                                      << "Ücret=1250,50"
                                      << "Ücret=1300,75";
        QTest::newRow("quotes") << Kind::Quotes << "editFeeInput"
                                << "Ücret=1250,50"
                                << "Ücret=1300,75";
    }
    void detailDialogShowsWhatItsEditStored() {
        QFETCH(Kind, kind);
        QFETCH(QString, input);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Shop shop;
        AppProvider& provider = *shop.provider;
        const QString phone = QStringLiteral("05320000001");
        switch (kind) {
        case Kind::Expenses:
            provider.addExpense(expense(QStringLiteral("1"), QStringLiteral("Kira"), december(1),
                                        {.amount = 1250.5, .description = "Dükkan"}));
            break;
        case Kind::Trade:
            provider.addDeviceTransaction(
                trade(QStringLiteral("1"), QStringLiteral("Ayşe"), december(2),
                      {.type = kTradeSale, .price = 1250.5, .phone = phone}));
            break;
        case Kind::Appointments:
            provider.addAppointment(appointment(QStringLiteral("1"), QStringLiteral("Ayşe"),
                                                december(18),
                                                {.phone = phone,
                                                 .time = QStringLiteral("10:00"),
                                                 .status = "kayit-alindi",
                                                 .extra = extras("fee=1250,50")}));
            break;
        default:
            provider.addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), december(2),
                                    {.phone = phone, .extra = extras("fee=1250,50")}));
            break;
        }
        QVERIFY(shop.open(kind, QSize(1366, 768)));
        QPointer<RecordDetailDialog> detail = openListedDetail(shop.page.get());
        QVERIFY(detail);
        QVERIFY2(shownDetailRows(detail).contains(before), qPrintable(before));
        QTest::mouseClick(detail->findChild<QToolButton*>(QStringLiteral("detailEditButton")),
                          Qt::LeftButton);
        QPointer<EditDialogFrame> edit = detail->findChild<EditDialogFrame*>();
        QVERIFY(edit);
        QTRY_VERIFY(edit->isVisible());
        auto* amount = edit->findChild<QLineEdit*>(input);
        QVERIFY(amount);
        amount->setFocus();
        amount->selectAll();
        typeText(amount, QStringLiteral("1300,75"));
        QTest::keyClick(amount, Qt::Key_Return);
        QTRY_VERIFY(!edit || !edit->isVisible());
        QVERIFY(detail && detail->isVisible());
        QTRY_VERIFY2(shownDetailRows(detail).contains(after),
                     qPrintable(shownDetailRows(detail).join(QLatin1Char('|'))));
        QVERIFY(!shownDetailRows(detail).contains(before));
        detail->close();
    }
};

QTEST_MAIN(TestEveryPage)
#include "test_every_page.moc"
