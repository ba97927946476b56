// Every amount, quantity and duration input of the program, driven as a user: a text that
// could mean another number is refused under its input and nothing is stored; "1.250,50" is
// stored as 1250.50 wherever it is typed.

#include "builders.h"
#include "database/app_database.h"
#include "fakes.h"
#include "models/product.h"
#include "providers/app_provider.h"
#include "screens/pages/appointments/appointment_edit_dialog.h"
#include "screens/pages/appointments/appointment_form.h"
#include "screens/pages/expenses/expense_edit_dialog.h"
#include "screens/pages/expenses/expense_form.h"
#include "screens/pages/expenses/page5_expense_management.h"
#include "screens/pages/quotes/quote_edit_dialog.h"
#include "screens/pages/quotes/quote_form.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "screens/pages/stock/add_stock_dialog.h"
#include "screens/pages/stock/product_add_card.h"
#include "screens/pages/stock/product_edit_dialog.h"
#include "screens/pages/trade/device_trade_edit_dialog.h"
#include "screens/pages/trade/page7_device_buy_sell.h"
#include "test_support.h"
#include "utils/app_error.h"
#include "widgets/message_bar.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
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
QString storedValue(const QString& sql) {
    SQLite::Statement q(AppDatabase::instance().database(), sql.toStdString());
    return q.executeStep() ? QString::fromStdString(q.getColumn(0).getString()) : QString();
}

Product shopProduct() {
    Product p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Kılıf");
    p.category = QStringLiteral("Aksesuar");
    p.buyPrice = 1000;
    p.sellPrice = 2000;
    p.stock = 10;
    p.barcode = QStringLiteral("111");
    return p;
}

// One form or dialog with every input filled but the one under test, in a window of its own.
struct Shop {
    TempDataFolder tmp;
    FakePlatform platform;
    std::unique_ptr<AppProvider> provider = loadedProvider();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* form = nullptr;          // the form, page or dialog
    QPushButton* save = nullptr;      // its "Kaydet" (or "Satışı Tamamla")
    std::function<void()> beforeSave; // what a user does again before each press

    Shop() {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        new MessageBar(window.get());
        window->resize(1366, 900);
    }
    void show(QWidget* w) {
        form = w;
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

using Opener = std::function<void(Shop&)>;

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
        s.provider->addDevice(
            job(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                {.extra = extras(QStringLiteral("repairPrice=100;partPrice=40"))}));
        s.show(new ServiceEditDialog(*s.provider, s.provider->devices().first(),
                                     s.provider->serviceFormSettings().fields, s.window.get()));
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
        s.provider->addDeviceTransaction(trade(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                                               {.type = kTradeSale, .price = 100}));
        s.show(new DeviceTradeEditDialog(*s.provider, s.provider->deviceTransactions().first(),
                                         s.window.get()));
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
        s.provider->addAppointment(
            appointment(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                        {.time = QStringLiteral("10:00"),
                         .duration = 45,
                         .extra = extras(QStringLiteral("fee=100;partPrice=40"))}));
        s.show(new AppointmentEditDialog(*s.provider, s.provider->appointments().first(),
                                         s.window.get()));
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
        s.provider->addQuote(quote(QStringLiteral("1"), QStringLiteral("Ayşe"), kDay,
                                   {.extra = extras(QStringLiteral("fee=100;partPrice=40"))}));
        s.show(new QuoteEditDialog(*s.provider, s.provider->quotes().first(), s.window.get()));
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
        s.provider->addExpense(expense(QStringLiteral("1"), QStringLiteral("Kira"), kDay,
                                       {.amount = 100, .description = QStringLiteral("Ocak")}));
        s.show(new ExpenseEditDialog(*s.provider, s.provider->expenses().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener productAdd() {
    return [](Shop& s) {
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

Opener productEdit() {
    return [](Shop& s) {
        s.provider->addProduct(shopProduct());
        s.show(new ProductEditDialog(*s.provider, s.provider->products().first(),
                                     {QStringLiteral("Aksesuar")}, s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener addStock() {
    return [](Shop& s) {
        s.provider->addProduct(shopProduct());
        s.show(new AddStockDialog(*s.provider, s.provider->products().first(), s.window.get()));
        s.save = s.child<QPushButton>(QStringLiteral("editSaveButton"));
    };
}

Opener saleDiscount() {
    return [](Shop& s) {
        s.provider->addProduct(shopProduct());
        auto* page = new SalesPage(*s.provider);
        s.show(page);
        QCoreApplication::processEvents(); // the first frame's step
        choose(page->discountTypeBox(), QStringLiteral("Direkt Tutar"));
        s.save = page->completeButton();
        // Each sale: a new moment, the completed overlay closed, one product scanned in.
        s.beforeSave = [&s, page] {
            s.platform.clock.fixed = s.platform.clock.fixed.addSecs(1);
            if (page->closeButton()->isVisible())
                page->closeButton()->click();
            typeText(page->scannerField(), QStringLiteral("111"));
            QTest::keyClick(page->scannerField(), Qt::Key_Return);
        };
    };
}

} // namespace

Q_DECLARE_METATYPE(Opener)

class TestAmountInputs : public QObject {
    Q_OBJECT

private slots:
    void init() { MessageBar::clearLastMessage(); }
    void everyInputReadsAsMeant_data();
    void everyInputReadsAsMeant();
    void storedKdvRateOfNoNumberRefusesTheSale();
    void impossibleStoredValuesShowAsUnreadable();
};

// One row per input: a text the program must refuse (with the reason under the input and the
// stored value unchanged), then one it must store, as the query reads it back.
void TestAmountInputs::everyInputReadsAsMeant_data() {
    QTest::addColumn<Opener>("open");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("errorLabel"); // empty: no refusal of its own (the discount)
    QTest::addColumn<QString>("refusedText");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("acceptedText");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("before"); // what the query gives before any save
    QTest::addColumn<QString>("stored");

    const QString money = QStringLiteral("1.250,50");
    auto extra = [](const char* table, const char* key) {
        return QStringLiteral("SELECT json_extract(extra_fields, '$.%1') FROM %2")
            .arg(QLatin1String(key), QLatin1String(table));
    };
    auto real = [](const char* table, const char* column) {
        return QStringLiteral("SELECT printf('%.2f', %1) FROM %2")
            .arg(QLatin1String(column), QLatin1String(table));
    };
    const QString point =
        QStringLiteral(" okunamadı: kuruş virgülle, binler noktayla yazılır (1.250,50)");

    QTest::newRow("service intake, Ücret")
        << serviceIntake() << "repairPriceInput"
        << "repairPriceError"
        << "12.50"
        << "Ücret" + point << money << extra("devices", "repairPrice") << ""
        << "1250.50";
    QTest::newRow("service intake, Gider")
        << serviceIntake() << "partPriceInput"
        << "partPriceError"
        << "-12,5"
        << "Gider negatif olamaz" << money << extra("devices", "partPrice") << ""
        << "1250.50";
    QTest::newRow("service edit, Ücret")
        << serviceEdit() << "editRepairPriceInput"
        << "editRepairPriceInputError"
        << "1e400"
        << "Ücret geçerli bir sayı olmalı" << money << extra("devices", "repairPrice") << "100"
        << "1250.50";
    QTest::newRow("service edit, Gider") << serviceEdit() << "editPartPriceInput"
                                         << "editPartPriceInputError"
                                         << "12,345,6"
                                         << "Gider geçerli bir sayı olmalı"
                                         << "2.500" << extra("devices", "partPrice") << "40"
                                         << "2500.00";
    QTest::newRow("trade form, sale price")
        << tradeForm(kTradeSale) << "sellPriceInput"
        << "sellPriceError"
        << "1.25"
        << "Satış Fiyatı" + point << money << real("device_transactions", "price") << ""
        << "1250.50";
    QTest::newRow("trade form, purchase price")
        << tradeForm(kTradePurchase) << "buyPriceInput"
        << "buyPriceError"
        << "-12,5"
        << "Alış Fiyatı negatif olamaz" << money << real("device_transactions", "price") << ""
        << "1250.50";
    QTest::newRow("trade form, purchase price of a sale")
        << tradeForm(kTradeSale) << "buyPriceInput"
        << "buyPriceError"
        << "12,345"
        << "Alış Fiyatı en fazla 2 ondalık basamak alabilir" << money
        << extra("device_transactions", "buyPrice") << ""
        << "1250.50";
    QTest::newRow("trade edit, Fiyat")
        << tradeEdit() << "editPriceInput"
        << "editPriceInputError"
        << "12.50"
        << "Fiyat" + point << money << real("device_transactions", "price") << "100.00"
        << "1250.50";
    QTest::newRow("appointment form, Ücret")
        << appointmentForm(false) << "feeInput"
        << "feeError"
        << "12.50"
        << "Ücret" + point << money << extra("appointments", "fee") << ""
        << "1250.50";
    QTest::newRow("appointment form, Gider")
        << appointmentForm(false) << "partPriceInput"
        << "partPriceError"
        << "1e400"
        << "Gider geçerli bir sayı olmalı" << money << extra("appointments", "partPrice") << ""
        << "1250.50";
    QTest::newRow("appointment form, Tahmini Süre")
        << appointmentForm(false) << "durationInput"
        << "durationError" << QString(30, u'9') << "Süre (dakika) en fazla 1.440 olabilir"
        << "90"
        << "SELECT estimated_duration FROM appointments"
        << ""
        << "90";
    QTest::newRow("appointment series, Randevu Süresi")
        << appointmentForm(true) << "seriesDurationInput_1"
        << "seriesDurationError_1"
        << "0"
        << "Süre (dakika) en az 1 olmalı"
        << "1.440"
        << "SELECT estimated_duration FROM appointments"
        << ""
        << "1440";
    QTest::newRow("appointment edit, Ücret")
        << appointmentEdit() << "editFeeInput"
        << "editFeeInputError"
        << "12.50"
        << "Ücret" + point << money << extra("appointments", "fee") << "100"
        << "1250.50";
    QTest::newRow("appointment edit, Gider")
        << appointmentEdit() << "editPartPriceInput"
        << "editPartPriceInputError"
        << "-1"
        << "Gider negatif olamaz" << money << extra("appointments", "partPrice") << "40"
        << "1250.50";
    QTest::newRow("appointment edit, Tahmini Süre") << appointmentEdit() << "editDurationInput"
                                                    << "editDurationInputError"
                                                    << "123456"
                                                    << "Süre (dakika) en fazla 1.440 olabilir"
                                                    << "90"
                                                    << "SELECT estimated_duration FROM appointments"
                                                    << "45"
                                                    << "90";
    QTest::newRow("quote form, Ücret") << quoteForm() << "feeInput"
                                       << "feeError"
                                       << "12.50"
                                       << "Ücret" + point << money << extra("quotes", "fee") << ""
                                       << "1250.50";
    QTest::newRow("quote form, Gider")
        << quoteForm() << "partPriceInput"
        << "partPriceError"
        << "-12,5"
        << "Gider negatif olamaz" << money << extra("quotes", "partPrice") << ""
        << "1250.50";
    QTest::newRow("quote edit, Ücret")
        << quoteEdit() << "editFeeInput"
        << "editFeeInputError"
        << "1e400"
        << "Ücret geçerli bir sayı olmalı" << money << extra("quotes", "fee") << "100"
        << "1250.50";
    QTest::newRow("quote edit, Gider")
        << quoteEdit() << "editPartPriceInput"
        << "editPartPriceInputError"
        << "12.50"
        << "Gider" + point << money << extra("quotes", "partPrice") << "40"
        << "1250.50";
    QTest::newRow("expense form, Tutar (TL)")
        << expenseForm() << "expenseAmountInput"
        << "amountError"
        << "12.50"
        << "Tutar" + point << money << real("expenses", "amount") << ""
        << "1250.50";
    QTest::newRow("expense edit, Tutar")
        << expenseEdit() << "editAmountInput"
        << "editAmountInputError"
        << "-12,5"
        << "Tutar negatif olamaz" << money << real("expenses", "amount") << "100.00"
        << "1250.50";
    QTest::newRow("product card, buying price")
        << productAdd() << "buyPriceInput"
        << "buyPriceError"
        << "12.50"
        << "Alış Fiyatı" + point << money << real("products", "buy_price") << ""
        << "1250.50";
    QTest::newRow("product card, selling price")
        << productAdd() << "sellPriceInput"
        << "sellPriceError"
        << "1e400"
        << "Satış Fiyatı geçerli bir sayı olmalı" << money << real("products", "sell_price") << ""
        << "1250.50";
    QTest::newRow("product card, stock") << productAdd() << "stockInput"
                                         << "stockError"
                                         << "-5"
                                         << "Stok negatif olamaz"
                                         << "1.000"
                                         << "SELECT stock FROM products"
                                         << ""
                                         << "1000";
    QTest::newRow("product edit, buying price")
        << productEdit() << "editBuyPriceInput"
        << "editBuyPriceInputError"
        << "12.50"
        << "Alış Fiyatı" + point << money << real("products", "buy_price") << "1000.00"
        << "1250.50";
    QTest::newRow("product edit, selling price")
        << productEdit() << "editSellPriceInput"
        << "editSellPriceInputError"
        << "-12,5"
        << "Satış Fiyatı negatif olamaz" << money << real("products", "sell_price") << "2000.00"
        << "1250.50";
    QTest::newRow("product edit, stock") << productEdit() << "editStockInput"
                                         << "editStockInputError"
                                         << "2,5"
                                         << "Stok tam sayı olmalı"
                                         << "1.000"
                                         << "SELECT stock FROM products"
                                         << "10"
                                         << "1000";
    QTest::newRow("add stock, quantity") << addStock() << "addStockInput"
                                         << "addStockProblem"
                                         << "-5"
                                         << "Eklenecek miktar en az 1 olmalı"
                                         << "1.000"
                                         << "SELECT stock FROM products"
                                         << "10"
                                         << "1010";
    // An unreadable discount gives no discount (its message is the page's); never 1.25.
    QTest::newRow("sales, İskonto Miktarı")
        << saleDiscount() << "discountField" << QString() << "1.25" << QString() << money
        << "SELECT printf('%.2f', discount_amount) FROM sales_transactions ORDER BY date DESC "
           "LIMIT 1"
        << ""
        << "1250.50";
}

void TestAmountInputs::everyInputReadsAsMeant() {
    QFETCH(Opener, open);
    QFETCH(QString, input);
    QFETCH(QString, errorLabel);
    QFETCH(QString, refusedText);
    QFETCH(QString, refusal);
    QFETCH(QString, acceptedText);
    QFETCH(QString, query);
    QFETCH(QString, before);
    QFETCH(QString, stored);
    Shop s;
    open(s);
    QVERIFY(s.save);
    auto* edit = s.child<QLineEdit>(input);
    QVERIFY(edit);
    QCOMPARE(storedValue(query), before);

    auto press = [&](const QString& text) {
        if (s.beforeSave)
            s.beforeSave();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeText(edit, text);
        // The input keeps every character typed: the save reads it, no filter cuts it.
        QCOMPARE(edit->text(), text);
        QTest::mouseClick(s.save, Qt::LeftButton);
    };

    press(refusedText);
    if (errorLabel.isEmpty()) {
        QCOMPARE(storedValue(query), QStringLiteral("0.00"));
    } else {
        auto* error = s.child<QLabel>(errorLabel);
        QVERIFY(error);
        QVERIFY(error->isVisibleTo(s.form));
        QCOMPARE(error->text(), refusal);
        QCOMPARE(storedValue(query), before);
        QCOMPARE(edit->text(), refusedText);
        QVERIFY(s.form->isVisible());
    }

    press(acceptedText);
    QCOMPARE(storedValue(query), stored);
    if (!errorLabel.isEmpty())
        QVERIFY(!s.child<QLabel>(errorLabel)->isVisibleTo(s.form));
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
    QCOMPARE(storedValue(QStringLiteral("SELECT COUNT(*) FROM sales_transactions")),
             QStringLiteral("0"));
    QCOMPARE(storedValue(QStringLiteral("SELECT stock FROM products")), QStringLiteral("10"));
    QCOMPARE(MessageBar::lastMessage().text,
             QStringLiteral("Satış tamamlanırken hata oluştu: Kayıtlı KDV oranı okunamadı; "
                            "bir oran seçip onaylayın"));
    QVERIFY(!page->closeButton()->isVisible());

    QVERIFY_THROWS_EXCEPTION(AppError, s.provider->updateKdvRate(qInf()));
    QVERIFY_THROWS_EXCEPTION(AppError, s.provider->updateKdvRate(-1));
    QCOMPARE(storedValue(QStringLiteral("SELECT kdv_rate FROM company_info")),
             QStringLiteral("1.0e+308"));
    // A rate chosen and confirmed makes the sale go through with finite figures.
    s.provider->updateKdvRate(20);
    page->findChild<QCheckBox*>(QStringLiteral("kdvCheck"))->click();
    page->findChild<QCheckBox*>(QStringLiteral("kdvCheck"))->click();
    QTest::mouseClick(page->completeButton(), Qt::LeftButton);
    QCOMPARE(storedValue(QStringLiteral("SELECT printf('%.2f', total_with_kdv) FROM "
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
    QCOMPARE(storedValue(QStringLiteral("SELECT stock FROM products")),
             QStringLiteral("9223372036854775807"));
    QCOMPARE(add.findChild<QLabel*>(QStringLiteral("addStockProblem"))->text(),
             QStringLiteral("Mevcut stok okunamadı: stoğu ürünü düzenleyerek girin"));
}

QTEST_MAIN(TestAmountInputs)
#include "test_amount_inputs.moc"
