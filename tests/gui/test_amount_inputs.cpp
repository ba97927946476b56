// Every amount, quantity and duration input of the program, driven as a user with one table
// of texts: what reads as one number is stored as that number wherever it is typed ("1.250,50"
// and "1250.50" as 1250.50), what does not is refused under its input, whole, with an example,
// and nothing is stored.

#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "models/product.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "screens/pages/appointments/appointment_form.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "screens/pages/expenses/expense_form.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/page8_quotes.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "screens/pages/quotes/quote_form.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "screens/pages/stock/add_stock_dialog.h"
#include "screens/pages/stock/page_stok_management.h"
#include "screens/pages/stock/product_add_card.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "stored_rows.h"
#include "test_support.h"
#include "typed_amounts.h"
#include "utils/app_error.h"
#include "widgets/form_layout.h"
#include "widgets/message_bar.h"
#include "widgets/record_form.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace selvano;
using namespace selvano::test;

namespace {

const QDateTime kDay(QDate(2026, 12, 10), QTime(0, 0));

// The first value the query gives, as text; "" when it gives no row.
Product shopProduct() {
    return product(QStringLiteral("p1"), QStringLiteral("Kılıf"),
                   {.category = QStringLiteral("Aksesuar"),
                    .buyPrice = 1000,
                    .sellPrice = 2000,
                    .stock = 10,
                    .barcode = QStringLiteral("111")});
}

// One form or dialog with every input filled but the one under test, in a window of its own.
struct Shop {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<QWidget> form;           // the form, page or dialog
    QPushButton* save = nullptr;      // its "Kaydet" (or "Satışı Tamamla")
    std::function<void()> beforeSave; // what a user does again before each press
    bool keepsForm = false;           // the form is ready for the next text after a save

    Shop() {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        new MessageBar(window.get());
        window->resize(1366, 900);
    }
    // The form replaces the one shown before it.
    void show(QWidget* w) {
        delete form.data();
        form = w;
        save = nullptr;
        beforeSave = nullptr;
        keepsForm = false;
        if (!qobject_cast<QDialog*>(w)) // a dialog has the window as its parent already
            window->layout()->addWidget(w);
        window->show();
        w->show();
    }
    template <class T> T* child(const QString& name) const {
        T* w = form->findChild<T*>(name);
        if (!w)
            qWarning("no child %s", qPrintable(name));
        return w;
    }
    void type(const QString& name, const QString& text) const {
        typeText(child<QLineEdit>(name), text);
    }
    QString image(const QString& name) const {
        const QString path = tmp.root() + QLatin1Char('/') + name;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(path);
        return path;
    }
};

// Opens the form afresh on the shop; an edit dialog's record is stored again as it started.
using Opener = std::function<void(Shop&)>;
// Shows a page or a dialog on the shop and gives it.
using FormOpener = std::function<QWidget*(Shop&)>;

template <class Record>
void storeAgain(const QList<Record>& stored, const Record& record,
                const std::function<void(const Record&)>& add,
                const std::function<void(const Record&)>& update) {
    if (stored.isEmpty())
        add(record);
    else
        update(record);
}

Opener serviceIntake() {
    return [](Shop& s) {
        auto* page = new ServiceDeviceManagement(*s.provider);
        s.show(page);
        s.type(QStringLiteral("customerNameInput"), QStringLiteral("Ali"));
        s.type(QStringLiteral("phoneInput"), QStringLiteral("5551112233"));
        s.platform.dates.dateAnswer = QDate(2026, 12, 10);
        s.child<QPushButton>(QStringLiteral("dateButton"))->click();
        s.save = s.child<QPushButton>(QStringLiteral("createButton"));
    };
}

Opener serviceEdit() {
    return [](Shop& s) {
        AppProvider& p = *s.provider;
        storeAgain<Device>(
            p.devices(),
            job(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                {.extra = extras(QStringLiteral("repairPrice=100;partPrice=40"))}),
            [&p](const Device& d) { p.addDevice(d); },
            [&p](const Device& d) { p.updateDevice(d); });
        s.show(new ServiceEditDialog(p, p.devices().first(), p.serviceFormSettings().fields,
                                     s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener tradeForm(const QString& type) {
    return [type](Shop& s) {
        auto* page = new DeviceBuySell(*s.provider);
        s.show(page);
        s.child<QPushButton>(type == kTradeSale ? QStringLiteral("typeSegment_satis")
                                                : QStringLiteral("typeSegment_alis"))
            ->click();
        s.type(QStringLiteral("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        s.type(QStringLiteral("phoneInput"), QStringLiteral("5321234567"));
        s.type(QStringLiteral("addressInput"), QStringLiteral("Kadıköy"));
        s.type(QStringLiteral("tcInput"), QStringLiteral("12345678901"));
        choose(s.child<QComboBox>(QStringLiteral("conditionInput")), QStringLiteral("Çok İyi"));
        s.type(QStringLiteral("buyPriceInput"), QStringLiteral("800"));
        if (type == kTradeSale)
            s.type(QStringLiteral("sellPriceInput"), QStringLiteral("1200"));
        s.platform.picker.answer =
            QStringList{s.image(QStringLiteral("a.png")), s.image(QStringLiteral("b.png"))};
        s.child<QToolButton>(QStringLiteral("addPhotoButton"))->click();
        s.save = s.child<QPushButton>(QStringLiteral("saveButton"));
    };
}

Opener tradeEdit() {
    return [](Shop& s) {
        AppProvider& p = *s.provider;
        storeAgain<DeviceTransaction>(
            p.deviceTransactions(),
            trade(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                  {.type = kTradeSale, .price = 100}),
            [&p](const DeviceTransaction& t) { p.addDeviceTransaction(t); },
            [&p](const DeviceTransaction& t) { p.updateDeviceTransaction(t); });
        s.show(new DeviceTradeEditDialog(p, p.deviceTransactions().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener appointmentForm(bool series) {
    return [series](Shop& s) {
        auto* form = new AppointmentForm(*s.provider);
        s.show(form);
        if (series)
            s.child<QPushButton>(QStringLiteral("seriesModeChip"))->click();
        s.type(QStringLiteral("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        s.type(QStringLiteral("phoneInput"), QStringLiteral("5321234567"));
        s.type(QStringLiteral("feeInput"), QStringLiteral("750"));
        s.type(QStringLiteral("partPriceInput"), QStringLiteral("300"));
        s.save = s.child<QPushButton>(QStringLiteral("saveButton"));
    };
}

Opener appointmentEdit() {
    return [](Shop& s) {
        AppProvider& p = *s.provider;
        storeAgain<Appointment>(
            p.appointments(),
            appointment(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                        {.time = QStringLiteral("10:00"),
                         .duration = 45,
                         .extra = extras(QStringLiteral("fee=100;partPrice=40"))}),
            [&p](const Appointment& a) { p.addAppointment(a); },
            [&p](const Appointment& a) { p.updateAppointment(a); });
        s.show(new AppointmentEditDialog(p, p.appointments().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener quoteForm() {
    return [](Shop& s) {
        auto* form = new QuoteForm(*s.provider);
        s.show(form);
        s.type(QStringLiteral("customerNameInput"), QStringLiteral("Ayşe Kaya"));
        s.type(QStringLiteral("phoneInput"), QStringLiteral("5321234567"));
        s.type(QStringLiteral("feeInput"), QStringLiteral("750"));
        s.type(QStringLiteral("partPriceInput"), QStringLiteral("300"));
        s.save = form->submitButton();
    };
}

Opener quoteEdit() {
    return [](Shop& s) {
        AppProvider& p = *s.provider;
        storeAgain<Quote>(
            p.quotes(),
            quote(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                  {.extra = extras(QStringLiteral("fee=100;partPrice=40"))}),
            [&p](const Quote& q) { p.addQuote(q); }, [&p](const Quote& q) { p.updateQuote(q); });
        s.show(new QuoteEditDialog(p, p.quotes().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener expenseForm() {
    return [](Shop& s) {
        auto* form = new ExpenseForm(*s.provider);
        s.show(form);
        s.type(QStringLiteral("expenseDescriptionInput"), QStringLiteral("Kira"));
        s.save = form->submitButton();
    };
}

Opener expenseEdit() {
    return [](Shop& s) {
        AppProvider& p = *s.provider;
        storeAgain<Expense>(
            p.expenses(),
            expense(QStringLiteral("1"), QStringLiteral("Kira"), kDay,
                    {.amount = 100, .description = QStringLiteral("Ocak")}),
            [&p](const Expense& e) { p.addExpense(e); },
            [&p](const Expense& e) { p.updateExpense(e); });
        s.show(new ExpenseEditDialog(p, p.expenses().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener productAdd() {
    return [](Shop& s) {
        if (s.provider->productCategories().isEmpty())
            s.provider->addProductCategory(QStringLiteral("Aksesuar"));
        auto* card = new ProductAddCard(*s.provider);
        card->setCategories(s.provider->productCategories());
        s.show(card);
        s.type(QStringLiteral("productNameInput"), QStringLiteral("Kılıf"));
        choose(s.child<QComboBox>(QStringLiteral("productCategoryInput")),
               QStringLiteral("Aksesuar"));
        s.type(QStringLiteral("buyPriceInput"), QStringLiteral("10"));
        s.type(QStringLiteral("sellPriceInput"), QStringLiteral("20"));
        s.type(QStringLiteral("stockInput"), QStringLiteral("5"));
        s.save = card->saveButton();
    };
}

void storeShopProduct(AppProvider& p, const Product& product) {
    storeAgain<Product>(
        p.products(), product, [&p](const Product& x) { p.addProduct(x); },
        [&p](const Product& x) { p.updateProduct(x); });
}

Opener productEdit() {
    return [](Shop& s) {
        storeShopProduct(*s.provider, shopProduct());
        s.show(new ProductEditDialog(*s.provider, s.provider->products().first(),
                                     {QStringLiteral("Aksesuar")}, s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener addStock() {
    return [](Shop& s) {
        storeShopProduct(*s.provider, shopProduct());
        s.show(new AddStockDialog(*s.provider, s.provider->products().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener saleDiscount() {
    return [](Shop& s) {
        // Dear enough for the largest discount, in stock for every sale of the table.
        Product product = shopProduct();
        product.sellPrice = kMaxAmount;
        product.stock = 1000;
        if (s.provider->products().isEmpty())
            s.provider->addProduct(product);
        auto* page = new SalesPage(*s.provider);
        s.show(page);
        QCoreApplication::processEvents(); // the first frame's step
        choose(page->discountTypeBox(), QStringLiteral("Direkt Tutar"));
        s.save = page->completeButton();
        // Each sale: the completed one closed, one product scanned in.
        s.keepsForm = true;
        s.beforeSave = [page] {
            if (page->closeButton()->isVisible())
                page->closeButton()->click();
            typeText(page->scannerField(), QStringLiteral("111"));
            QTest::keyClick(page->scannerField(), Qt::Key_Return);
        };
    };
}

// What the query gives for the value of the newest row of the table.
QString newest(const QString& table, const QString& value) {
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(value, table);
}
QString extra(const char* key) {
    return QStringLiteral("json_extract(extra_fields, '$.%1')").arg(QLatin1String(key));
}
QString real(const char* column) {
    return QStringLiteral("printf('%.2f', %1)").arg(QLatin1String(column));
}

} // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(FormOpener)

class TestAmountInputs : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBar::clearLastMessage(); }
    void everyInputReadsAsMeant_data();
    void everyInputReadsAsMeant();
    void refusalShowsWhole_data();
    void refusalShowsWhole();
    void reasonOfOneLineMovesNoInput_data();
    void reasonOfOneLineMovesNoInput();
    void storedKdvRateOfNoNumberRefusesTheSale();
    void impossibleStoredValuesShowAsUnreadable();
};

// One row per input, each driven with every text of the shared table (money or whole
// numbers) as a user types it: what reads is stored as the number meant, what does not is
// refused under the input with its reason and nothing is stored. Then the input's own limit.
void TestAmountInputs::everyInputReadsAsMeant_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("errorLabel"); // the sales discount: its refusal line
    QTest::addColumn<QString>("what");       // the caption in the reason; empty: a reason
    QTest::addColumn<QString>("kind");       // "money", "whole", or "added" (to a stock of 10)
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value"); // the stored value of the newest row, as SQL
    QTest::addColumn<bool>("adds");     // each save adds a row; else it changes the one there
    QTest::addColumn<QString>("limitText");
    QTest::addColumn<QString>("limitRefusal");

    const QString none;
    QTest::newRow("service intake, Ücret")
        << serviceIntake() << "repairPriceInput"
        << "repairPriceError"
        << "Ücret"
        << "money"
        << "devices" << extra("repairPrice") << true << none << none;
    QTest::newRow("service intake, Gider")
        << serviceIntake() << "partPriceInput"
        << "partPriceError"
        << "Gider"
        << "money"
        << "devices" << extra("partPrice") << true << none << none;
    QTest::newRow("service edit, Ücret")
        << serviceEdit() << "editRepairPriceInput"
        << "editRepairPriceInputError"
        << "Ücret"
        << "money"
        << "devices" << extra("repairPrice") << false << none << none;
    QTest::newRow("service edit, Gider")
        << serviceEdit() << "editPartPriceInput"
        << "editPartPriceInputError"
        << "Gider"
        << "money"
        << "devices" << extra("partPrice") << false << none << none;
    QTest::newRow("trade form, sale price")
        << tradeForm(kTradeSale) << "sellPriceInput"
        << "sellPriceError"
        << "Satış Fiyatı"
        << "money"
        << "device_transactions" << real("price") << true << none << none;
    QTest::newRow("trade form, purchase price")
        << tradeForm(kTradePurchase) << "buyPriceInput"
        << "buyPriceError"
        << "Alış Fiyatı"
        << "money"
        << "device_transactions" << real("price") << true << none << none;
    QTest::newRow("trade form, purchase price of a sale")
        << tradeForm(kTradeSale) << "buyPriceInput"
        << "buyPriceError"
        << "Alış Fiyatı"
        << "money"
        << "device_transactions" << extra("buyPrice") << true << none << none;
    QTest::newRow("trade edit, Fiyat")
        << tradeEdit() << "editPriceInput"
        << "editPriceInputError"
        << "Fiyat"
        << "money"
        << "device_transactions" << real("price") << false << none << none;
    QTest::newRow("appointment form, Ücret")
        << appointmentForm(false) << "feeInput"
        << "feeError"
        << "Ücret"
        << "money"
        << "appointments" << extra("fee") << true << none << none;
    QTest::newRow("appointment form, Gider")
        << appointmentForm(false) << "partPriceInput"
        << "partPriceError"
        << "Gider"
        << "money"
        << "appointments" << extra("partPrice") << true << none << none;
    QTest::newRow("appointment form, Tahmini Süre")
        << appointmentForm(false) << "durationInput"
        << "durationError"
        << "Süre (dakika)"
        << "whole"
        << "appointments"
        << "estimated_duration" << true << QString(30, u'9')
        << "Süre (dakika) en fazla 1.440 olabilir";
    QTest::newRow("appointment series, Randevu Süresi")
        << appointmentForm(true) << "seriesDurationInput_1"
        << "seriesDurationError_1"
        << "Süre (dakika)"
        << "whole"
        << "appointments"
        << "estimated_duration" << true << "0"
        << "Süre (dakika) en az 1 olmalı";
    QTest::newRow("appointment edit, Ücret")
        << appointmentEdit() << "editFeeInput"
        << "editFeeInputError"
        << "Ücret"
        << "money"
        << "appointments" << extra("fee") << false << none << none;
    QTest::newRow("appointment edit, Gider")
        << appointmentEdit() << "editPartPriceInput"
        << "editPartPriceInputError"
        << "Gider"
        << "money"
        << "appointments" << extra("partPrice") << false << none << none;
    QTest::newRow("appointment edit, Tahmini Süre") << appointmentEdit() << "editDurationInput"
                                                    << "editDurationInputError"
                                                    << "Süre (dakika)"
                                                    << "whole"
                                                    << "appointments"
                                                    << "estimated_duration" << false << "123456"
                                                    << "Süre (dakika) en fazla 1.440 olabilir";
    QTest::newRow("quote form, Ücret") << quoteForm() << "feeInput"
                                       << "feeError"
                                       << "Ücret"
                                       << "money"
                                       << "quotes" << extra("fee") << true << none << none;
    QTest::newRow("quote form, Gider") << quoteForm() << "partPriceInput"
                                       << "partPriceError"
                                       << "Gider"
                                       << "money"
                                       << "quotes" << extra("partPrice") << true << none << none;
    QTest::newRow("quote edit, Ücret") << quoteEdit() << "editFeeInput"
                                       << "editFeeInputError"
                                       << "Ücret"
                                       << "money"
                                       << "quotes" << extra("fee") << false << none << none;
    QTest::newRow("quote edit, Gider") << quoteEdit() << "editPartPriceInput"
                                       << "editPartPriceInputError"
                                       << "Gider"
                                       << "money"
                                       << "quotes" << extra("partPrice") << false << none << none;
    QTest::newRow("expense form, Tutar (TL)")
        << expenseForm() << "expenseAmountInput"
        << "amountError"
        << "Tutar"
        << "money"
        << "expenses" << real("amount") << true << none << none;
    QTest::newRow("expense edit, Tutar") << expenseEdit() << "editAmountInput"
                                         << "editAmountInputError"
                                         << "Tutar"
                                         << "money"
                                         << "expenses" << real("amount") << false << none << none;
    QTest::newRow("product card, buying price")
        << productAdd() << "buyPriceInput"
        << "buyPriceError"
        << "Alış Fiyatı"
        << "money"
        << "products" << real("buy_price") << true << none << none;
    QTest::newRow("product card, selling price")
        << productAdd() << "sellPriceInput"
        << "sellPriceError"
        << "Satış Fiyatı"
        << "money"
        << "products" << real("sell_price") << true << none << none;
    QTest::newRow("product card, stock") << productAdd() << "stockInput"
                                         << "stockError"
                                         << "Stok"
                                         << "whole"
                                         << "products"
                                         << "stock" << true << "-5"
                                         << "Stok negatif olamaz";
    QTest::newRow("product edit, buying price")
        << productEdit() << "editBuyPriceInput"
        << "editBuyPriceInputError"
        << "Alış Fiyatı"
        << "money"
        << "products" << real("buy_price") << false << none << none;
    QTest::newRow("product edit, selling price")
        << productEdit() << "editSellPriceInput"
        << "editSellPriceInputError"
        << "Satış Fiyatı"
        << "money"
        << "products" << real("sell_price") << false << none << none;
    QTest::newRow("product edit, stock") << productEdit() << "editStockInput"
                                         << "editStockInputError"
                                         << "Stok"
                                         << "whole"
                                         << "products"
                                         << "stock" << false << "2147483648"
                                         << "Stok en fazla 2.147.483.647 olabilir";
    // Its own reason for any text that is no whole number.
    QTest::newRow("add stock, quantity") << addStock() << "addStockInput"
                                         << "addStockProblem" << none << "added"
                                         << "products"
                                         << "stock" << false << "-5"
                                         << "Eklenecek miktar en az 1 olmalı";
    // A refused discount gives no discount (its line says why); never another amount.
    QTest::newRow("sales, İskonto Miktarı")
        << saleDiscount() << "discountField"
        << "discountRefused" << none << "money"
        << "sales_transactions" << real("discount_amount") << true << none << none;
}

void TestAmountInputs::everyInputReadsAsMeant() {
    QFETCH(Opener, open);
    QFETCH(QString, input);
    QFETCH(QString, errorLabel);
    QFETCH(QString, what);
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(bool, adds);
    QFETCH(QString, limitText);
    QFETCH(QString, limitRefusal);
    const bool discount = input == QStringLiteral("discountField");
    QList<TypedNumberCase> cases = kind == "money" ? typedAmountCases() : typedWholeNumberCases();
    if (!limitText.isEmpty())
        cases << TypedNumberCase{"the input's limit", limitText, std::nullopt, limitRefusal};
    const QString count = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    const QString stored = newest(table, value);

    Shop s;
    QStringList wrong;    // every case the input did not take as meant
    bool refused = false; // the text before was refused: the form is still open, as typed
    for (const TypedNumberCase& c : std::as_const(cases)) {
        const QString name = QString::fromUtf8(c.name);
        // A record's id is the moment it is made: each save makes it a moment later.
        s.platform.clock.fixed = s.platform.clock.fixed.addSecs(1);
        if (!s.form || !s.form->isVisible() || !(refused || s.keepsForm))
            open(s);
        refused = !c.value;
        QVERIFY(s.save);
        auto* edit = s.child<QLineEdit>(input);
        QVERIFY(edit);
        if (s.beforeSave)
            s.beforeSave();
        const QString countBefore = storedText(count);
        const QString before = storedText(stored);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, c.text);
        // The input keeps every character typed: the save reads it, no filter cuts it.
        if (edit->text() != c.text)
            wrong << name + ": the input holds " + edit->text();
        // The reason under the input, found again: a save may build the form's inputs anew.
        const auto shownReason = [&s, &errorLabel]() -> std::optional<QString> {
            QLabel* error = s.form ? s.form->findChild<QLabel*>(errorLabel) : nullptr;
            if (!error || !error->isVisibleTo(s.form))
                return std::nullopt;
            return error->text();
        };
        // The discount says at once why it gives none.
        const QString discountReason = discount ? shownReason().value_or(QString()) : QString();
        QTest::mouseClick(s.save, Qt::LeftButton);

        const QString countAfter = storedText(count);
        const QString now = storedText(stored);
        const auto added = [&](int n) { return QString::number(countBefore.toInt() + n); };
        if (discount) {
            // A sale is made either way, with the discount meant or none.
            const QString meant = QString::number(c.value.value_or(0), 'f', 2);
            if (countAfter != added(1) || now != meant)
                wrong << name + ": stored " + now + " in " + countAfter + " sales";
            if (!c.value && !c.text.trimmed().isEmpty() &&
                !discountReason.startsWith("İskonto uygulanmadı: "))
                wrong << name + ": no reason shown, but " + discountReason;
            continue;
        }
        if (c.value) {
            const QString meant = kind == "money"   ? QString::number(*c.value, 'f', 2)
                                  : kind == "added" ? QString::number(10 + qint64(*c.value))
                                                    : QString::number(qint64(*c.value));
            if (countAfter != added(adds ? 1 : 0) || now != meant)
                wrong << name + ": stored " + now + " in " + countAfter + " rows, meant " + meant;
            if (const auto reason = shownReason())
                wrong << name + ": refused with " + *reason;
            continue;
        }
        const QString reason = what.isEmpty() && c.refusal.contains("%1")
                                   ? QStringLiteral("Geçerli bir tam sayı girin (örnek: 12)")
                                   : c.refusalFor(what);
        if (shownReason() != reason)
            wrong << name + ": the reason shown is " + shownReason().value_or("none");
        if (countAfter != countBefore || now != before)
            wrong << name + ": stored " + now + " in " + countAfter + " rows";
        if (edit->text() != c.text || !s.form->isVisible())
            wrong << name + ": the form lost what was typed";
    }
    QCOMPARE(wrong.join(QLatin1Char('\n')), QString());
}

// A refusal is read whole under its input, with its example, on a laptop's screen and a
// smaller one: in the appointment form's three columns, the trade form's and the product
// card's side-by-side prices, and every edit dialog.
void TestAmountInputs::refusalShowsWhole_data() {
    QTest::addColumn<FormOpener>("open");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QSize>("screen");
    using Open = FormOpener;
    const auto page = [](auto make) -> Open {
        return [make](Shop& s) {
            QWidget* w = make(*s.provider);
            s.show(w);
            return w;
        };
    };
    const auto dialog = [](Opener open) -> Open {
        return [open](Shop& s) {
            open(s);
            return s.form.data();
        };
    };
    const QStringList fee{"feeInput", "partPriceInput"};
    const QList<std::tuple<QByteArray, Open, QStringList>> forms{
        {"service intake",
         page([](AppProvider& p) { return new ServiceDeviceManagement(p); }),
         {"repairPriceInput", "partPriceInput"}},
        {"trade form",
         page([](AppProvider& p) { return new DeviceBuySell(p); }),
         {"buyPriceInput", "sellPriceInput"}},
        {"appointment form", page([](AppProvider& p) { return new Appointments(p); }),
         fee + QStringList{"durationInput"}},
        {"quote form", page([](AppProvider& p) { return new QuotesPage(p); }), fee},
        {"expense form",
         page([](AppProvider& p) { return new ExpenseManagement(p); }),
         {"expenseAmountInput"}},
        {"product card",
         [](Shop& s) -> QWidget* {
             auto* stock = new StokManagementPage(*s.provider);
             s.show(stock);
             stock->findChild<QPushButton*>(QStringLiteral("addProductButton"))->click();
             return stock;
         },
         {"buyPriceInput", "sellPriceInput", "stockInput"}},
        {"service edit", dialog(serviceEdit()), {"editRepairPriceInput", "editPartPriceInput"}},
        {"trade edit", dialog(tradeEdit()), {"editPriceInput"}},
        {"appointment edit",
         dialog(appointmentEdit()),
         {"editFeeInput", "editPartPriceInput", "editDurationInput"}},
        {"quote edit", dialog(quoteEdit()), {"editFeeInput", "editPartPriceInput"}},
        {"expense edit", dialog(expenseEdit()), {"editAmountInput"}},
        {"product edit",
         dialog(productEdit()),
         {"editBuyPriceInput", "editSellPriceInput", "editStockInput"}},
    };
    for (const auto& [name, open, inputs] : forms) {
        QTest::newRow(name + " at 1366x768") << open << inputs << QSize(1366, 768);
        QTest::newRow(name + " at 1024x768") << open << inputs << QSize(1024, 768);
    }
}

void TestAmountInputs::refusalShowsWhole() {
    QFETCH(FormOpener, open);
    QFETCH(QStringList, inputs);
    QFETCH(QSize, screen);
    Shop s;
    // The page's part of the screen: the rail at its left, the message strip at its foot.
    s.window->resize(screen - QSize(MainScreen::kRailWidth, MessageBar::kHeight));
    QWidget* form = open(s);
    QVERIFY(form);
    QTRY_VERIFY(form->isVisible());
    QPushButton* save = nullptr;
    for (const QString& name : inputs) {
        auto* edit = form->findChild<QLineEdit*>(name);
        QVERIFY2(edit, qPrintable(name));
        QTRY_VERIFY(edit->isVisible());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, QStringLiteral("1.25.000")); // "… okunamadı: …", the longest reason
    }
    // The entry form's own save, or the dialog's.
    if (auto* entry = form->findChild<RecordForm*>())
        save = entry->submitButton();
    else
        save = form->findChild<QPushButton*>(QStringLiteral("editSaveButton"));
    QVERIFY(save);
    QTest::mouseClick(save, Qt::LeftButton);
    // Each input's reason, laid out: as high as its lines at its width, inside its slot.
    const auto cutReasons = [&] {
        QStringList wrong;
        for (const QString& name : inputs) {
            auto* edit = form->findChild<QLineEdit*>(name);
            QLabel* reason = nullptr;
            for (auto* label :
                 edit->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                if (label->isVisible() && label->text().contains(QStringLiteral("(örnek: ")))
                    reason = label;
            if (!reason) {
                wrong << name + QStringLiteral(": no reason with an example");
                continue;
            }
            const QRect room = reason->parentWidget()->rect();
            const int needed = reason->wordWrap() ? reason->heightForWidth(reason->width())
                                                  : reason->sizeHint().height();
            if ((!reason->wordWrap() && reason->width() < reason->sizeHint().width()) ||
                reason->height() < needed || !room.contains(reason->geometry()))
                wrong << QStringLiteral("%1: \"%2\" in %3×%4 of %5")
                             .arg(name, reason->text())
                             .arg(reason->width())
                             .arg(reason->height())
                             .arg(reason->sizeHint().width());
        }
        return wrong.join(QLatin1Char('\n'));
    };
    QTRY_COMPARE_WITH_TIMEOUT(cutReasons(), QString(), 2000);
}

// A reason that fits one line takes the line kept for it under its input, as "Zorunlu alan"
// does: no input of the form moves when it shows.
void TestAmountInputs::reasonOfOneLineMovesNoInput_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("input");
    QTest::newRow("service intake, Ücret") << serviceIntake() << "repairPriceInput";
    QTest::newRow("appointment form, Tahmini Süre") << appointmentForm(false) << "durationInput";
    QTest::newRow("expense form, Tutar (TL)") << expenseForm() << "expenseAmountInput";
}

void TestAmountInputs::reasonOfOneLineMovesNoInput() {
    QFETCH(Opener, open);
    QFETCH(QString, input);
    Shop s;
    s.window->resize(QSize(1366, 768) - QSize(MainScreen::kRailWidth, MessageBar::kHeight));
    open(s);
    auto* form = s.form->findChild<RecordForm*>();
    if (!form)
        form = qobject_cast<RecordForm*>(s.form.data());
    QVERIFY(form);
    // Laid out: the same places twice.
    const QStringList before = settledTabStops(form);
    QVERIFY(!before.isEmpty());
    auto* edit = s.child<QLineEdit>(input);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, QStringLiteral("abc"));
    QTest::mouseClick(s.save, Qt::LeftButton);
    auto* reason = s.child<QLabel>(input == "repairPriceInput" ? "repairPriceError"
                                   : input == "durationInput"  ? "durationError"
                                                               : "amountError");
    QTRY_VERIFY(reason->isVisible());
    QVERIFY(reason->text().endsWith(QStringLiteral(")")));
    QCoreApplication::processEvents();
    QCOMPARE(tabStopPlaces(form).join(" | "), before.join(" | "));
}

// A restored row's KDV rate of 1e308 would store infinity as the sale's KDV and total: the
// checkout is refused with a message, nothing is stored, and the rate cannot be stored again.
void TestAmountInputs::storedKdvRateOfNoNumberRefusesTheSale() {
    Shop s;
    s.provider->addProduct(shopProduct());
    AppDatabase::instance().database().exec("UPDATE company_info SET kdv_rate = 1e308");
    s.provider->loadAllData();
    auto* page = new SalesPage(*s.provider);
    s.show(page);
    QCoreApplication::processEvents(); // the first frame's step
    page->findChild<QCheckBox*>(QStringLiteral("kdvCheck"))->click();
    typeText(page->scannerField(), QStringLiteral("111"));
    QTest::keyClick(page->scannerField(), Qt::Key_Return);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("totalValue"))->text(),
             QStringLiteral("Okunamadı"));
    QTest::mouseClick(page->completeButton(), Qt::LeftButton);
    QCOMPARE(storedText(QStringLiteral("SELECT COUNT(*) FROM sales_transactions")),
             QStringLiteral("0"));
    QCOMPARE(storedText(QStringLiteral("SELECT stock FROM products")), QStringLiteral("10"));
    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Satış tamamlanırken hata oluştu: Kayıtlı KDV oranı okunamadı; "
                            "bir oran seçip onaylayın"));
    QVERIFY(!page->closeButton()->isVisible());

    QVERIFY_THROWS_EXCEPTION(AppError, s.provider->updateKdvRate(qInf()));
    QVERIFY_THROWS_EXCEPTION(AppError, s.provider->updateKdvRate(-1));
    QCOMPARE(storedText(QStringLiteral("SELECT kdv_rate FROM company_info")),
             QStringLiteral("1.0e+308"));
    // A rate chosen and confirmed makes the sale go through with finite figures.
    s.provider->updateKdvRate(20);
    page->findChild<QCheckBox*>(QStringLiteral("kdvCheck"))->click();
    page->findChild<QCheckBox*>(QStringLiteral("kdvCheck"))->click();
    QTest::mouseClick(page->completeButton(), Qt::LeftButton);
    QCOMPARE(storedText(QStringLiteral("SELECT printf('%.2f', total_with_kdv) FROM "
                                       "sales_transactions")),
             QStringLiteral("2400.00"));
}

// Values a restored backup or another tool left: never shown as another number, never
// counted in a total.
void TestAmountInputs::impossibleStoredValuesShowAsUnreadable() {
    Shop s;
    s.provider->addExpense(expense(QStringLiteral("1"), QStringLiteral("Kira"), kDay,
                                   {.amount = 100, .description = QStringLiteral("Ocak")}));
    s.provider->addExpense(expense(QStringLiteral("2"), QStringLiteral("Kira"), kDay,
                                   {.amount = 50, .description = QStringLiteral("Şubat")}));
    s.provider->addDeviceTransaction(trade(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                                           {.type = kTradeSale, .price = 300}));
    s.provider->addDeviceTransaction(
        trade(QStringLiteral("2"), QStringLiteral("Ali"), kDay, {.type = kTradeSale, .price = 10}));
    s.provider->addProduct(shopProduct());
    auto& db = AppDatabase::instance().database();
    db.exec("UPDATE expenses SET amount = 1e308 WHERE id = '2'");
    db.exec("UPDATE device_transactions SET price = 1e308 WHERE id = '2'");
    db.exec("UPDATE products SET stock = 9223372036854775807");
    s.provider->loadAllData();
    QCOMPARE(s.provider->expenses().size(), 2);
    QCOMPARE(s.provider->deviceTransactions().size(), 2);

    ExpenseManagement expenses(*s.provider);
    QStringList amounts;
    for (int r = 0; r < expenses.table()->model()->rowCount(); ++r)
        for (int c = 0; c < expenses.table()->model()->columnCount(); ++c)
            if (expenses.table()->model()->headerData(c, Qt::Horizontal) == QStringLiteral("Tutar"))
                amounts << expenses.table()->model()->index(r, c).data().toString();
    amounts.sort();
    QCOMPARE(amounts, QStringList({"Okunamadı", "₺100,00"}));
    QCOMPARE(expenses.findChild<QLabel*>(QStringLiteral("summaryAmount_total"))->text(),
             QStringLiteral("₺100,00"));

    DeviceBuySell trades(*s.provider);
    QCOMPARE(trades.findChild<QLabel*>(QStringLiteral("summaryAmount_sales"))->text(),
             QStringLiteral("₺300,00"));

    AddStockDialog add(*s.provider, s.provider->products().first());
    QCOMPARE(add.findChild<QLabel*>(QStringLiteral("currentStockLabel"))->text(),
             QStringLiteral("Mevcut Stok: Okunamadı"));
    typeText(add.findChild<QLineEdit*>(QStringLiteral("addStockInput")), QStringLiteral("5"));
    QTest::mouseClick(add.findChild<QPushButton*>(QStringLiteral("editSaveButton")),
                      Qt::LeftButton);
    QCOMPARE(storedText(QStringLiteral("SELECT stock FROM products")),
             QStringLiteral("9223372036854775807"));
    QCOMPARE(add.findChild<QLabel*>(QStringLiteral("addStockProblem"))->text(),
             QStringLiteral("Mevcut stok okunamadı: stoğu ürünü düzenleyerek girin"));
}

QTEST_MAIN(TestAmountInputs)
#include "test_amount_inputs.moc"
