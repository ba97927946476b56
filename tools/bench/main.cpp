// Times the heavy operations and every page on a generated shop (see selvano_gendata) beside
// what the machine can do without the program's layers, and prints one table.
#include "bench_support.h"
#include "data_set_generator.h"
#include "floors.h"
#include "phone_photo.h"
#include "startup_measure.h"

#include "database/app_database.h"
#include "models/device.h"
#include "platform/clock.h"
#include "platform/link_opener.h"
#include "providers/app_provider.h"
#include "screens/main_screen.h"
#include "screens/pages/appointments/page6_appointments.h"
#include "screens/pages/campaign/page4_campaign_messaging.h"
#include "screens/pages/campaign/recipient_list.h"
#include "screens/pages/reports/page3_reports_analytics.h"
#include "screens/pages/reports/report_bucket_panel.h"
#include "screens/pages/sales/page2_sales.h"
#include "screens/pages/sales/product_grid.h"
#include "screens/pages/sales/sales_history_section.h"
#include "screens/pages/search/page_search.h"
#include "screens/pages/service/page1_service_device_management.h"
#include "screens/pages/service/service_intake_form.h"
#include "screens/pages/stock/page_stok_management.h"
#include "services/device_service.h"
#include "services/quote_templates.h"
#include "services/record_search.h"
#include "services/report_calculations.h"
#include "services/roll_receipt.h"
#include "services/sale_totals.h"
#include "services/sales_documents.h"
#include "services/sales_transaction_service.h"
#include "utils/app_error.h"
#include "widgets/confirm_dialog.h"
#include "widgets/date_button.h"
#include "widgets/filter_bar.h"
#include "widgets/message_bar.h"
#include "widgets/month_calendar.h"
#include "widgets/paged_record_table.h"
#include "widgets/pager.h"
#include "widgets/photo_thumbnail.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <SQLiteCpp/Database.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef SELVANO_PROGRAM_PATH
#error "SELVANO_PROGRAM_PATH names the program whose start-up is measured"
#endif

using namespace selvano;
using namespace selvano::bench;

namespace {

// The page area of the program's window (1280 × 800 less the 70-pixel rail).
const QSize kPageArea(1280 - MainScreen::kRailWidth, 800);
// Repeated measures whose single runs vary with the disk or the machine's load.
constexpr int kRepeats = 11;
constexpr int kCheckoutLines = 10;
const QString kPageTarget = QStringLiteral("<= 100 ms");
const QString kFrameTarget = QStringLiteral("<= 16 ms");

// The generated shop is seen from its reference time, and the clock runs on from there, so
// every report period, the coming appointments and new record ids look as in a shop in use;
// its timers run in real time, as the system clock's do.
class ShopClock : public SystemClock {
public:
    QDateTime now() const override { return m_start.addMSecs(m_elapsed.elapsed()); }
    ShopClock() : m_start(dataSetReferenceTime()) { m_elapsed.start(); }

private:
    QDateTime m_start;
    QElapsedTimer m_elapsed;
};

// The page area of the main screen: one page at a time, built as a switch to it builds it.
class PageWindow {
public:
    PageWindow() { m_window.resize(kPageArea); }
    ~PageWindow() { drop(); }

    // Builds the page, lays it out, paints it and lets the event loop run what the page left
    // for after its first frame: what a switch to the page costs before the next keystroke.
    template <class Page> double show(const std::function<Page*(QWidget*)>& make) {
        drop();
        return timeMs([&] {
            Page* page = make(&m_window);
            m_page = page;
            page->resize(m_window.size());
            page->show();
            m_window.show();
            m_window.repaint();
            settle();
        });
    }
    template <class Page> Page* page() const { return static_cast<Page*>(m_page); }
    QWidget& window() { return m_window; }
    void repaint() { m_window.repaint(); }

    QLineEdit* searchField() const {
        return m_page ? m_page->findChild<QLineEdit*>(QStringLiteral("searchField")) : nullptr;
    }

private:
    void drop() {
        delete m_page;
        m_page = nullptr;
        settle();
    }

    QWidget m_window;
    QWidget* m_page = nullptr;
};

template <class Page> std::function<Page*(QWidget*)> pageOf(AppProvider& provider) {
    return [&provider](QWidget* parent) { return new Page(provider, parent); };
}

QString count(qsizetype n) {
    return QLocale(QLocale::English).toString(qint64(n));
}

// What a page lists, for the measure's name: the records of its table, the products of the
// grid or the recipients; nothing for a page without a list.
QString listedText(QWidget* page) {
    if (auto* grid = page->findChild<ProductGrid*>())
        return count(grid->productCount()) + QStringLiteral(" products");
    if (auto* table = page->findChild<PagedRecordTable*>())
        return count(qsizetype(table->matches().size())) + QStringLiteral(" listed");
    if (auto* recipients = page->findChild<RecipientListModel*>())
        return count(recipients->rowCount()) + QStringLiteral(" recipients");
    return QStringLiteral("no list yet");
}

QString receiptTemplate() {
    return QStringLiteral("SERVİS FİŞİ\n\nMüşteri: Ayşe Yılmaz\nTelefon: 0532 123 45 67\n"
                          "Cihaz: Telefon Orvana M42\nSeri No: SN1234567890\n\n"
                          "ARIZA\nEkran kırık, dokunmatik çalışmıyor\n\n"
                          "Tahmini Ücret: 1250.00\nTeslim tarihinde cihazın çalışır durumda "
                          "olduğu müşteri tarafından kontrol edilmiştir.");
}

QString quotePdfTemplate() {
    return QStringLiteral("SERVİS TEKLİFİ\n\nSayın {musteri_adi},\nTelefon: {telefon}\n"
                          "Teklif Tarihi: {teklif_tarihi}\nGeçerlilik: {gecerlilik_tarihi}\n\n"
                          "İŞLEM\n{hizmet}\n{aciklama}\n\nİşçilik: {ucret} TL\n"
                          "Parça: {parca_fiyati} TL\n\nTeklifimizi bilgilerinize sunarız.");
}

// A word of customer names that every kind of the search page holds (the smallest such), so
// the query reaches all four lists at any scale.
QString commonNameWord(const AppProvider& provider) {
    const auto words = [](const auto& list) {
        std::set<QString> out;
        for (const auto& record : list)
            for (const QString& word :
                 record.customerName.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                out.insert(word);
        return out;
    };
    std::set<QString> common = words(provider.devices());
    for (const std::set<QString>& other : {words(provider.appointments()), words(provider.quotes()),
                                           words(provider.deviceTransactions())}) {
        std::set<QString> both;
        std::set_intersection(common.begin(), common.end(), other.begin(), other.end(),
                              std::inserter(both, both.begin()));
        common = std::move(both);
    }
    if (common.empty())
        throw std::runtime_error("no name word is common to the four searched lists");
    return *common.begin();
}

// Ten products spread over the list, each with stock to sell and a barcode of its own.
QList<Product> checkoutProducts(const AppProvider& provider) {
    const QList<Product>& all = provider.products();
    QList<Product> chosen;
    std::set<QString> barcodes;
    const qsizetype step = std::max<qsizetype>(1, all.size() / kCheckoutLines);
    for (qsizetype i = 0; i < all.size() && chosen.size() < kCheckoutLines; i += step) {
        for (qsizetype j = i; j < all.size(); ++j) {
            const Product& p = all[j];
            if (p.stock > 0 && !p.barcode.isEmpty() && barcodes.insert(p.barcode).second) {
                chosen << p;
                break;
            }
        }
    }
    return chosen;
}

SaleCart cartOf(const QList<Product>& products) {
    SaleCart cart;
    for (const Product& p : products)
        cart.add(p.id);
    return cart;
}

// Puts back what a checkout changed: its lines deleted, the products as they were.
void undoSale(AppProvider& provider, const QList<Product>& before,
              const QList<SalesTransaction>& lines) {
    provider.runInTransaction("Error undoing a benchmark sale: ", [&](AppProvider::Batch& batch) {
        for (const SalesTransaction& line : lines)
            batch.deleteSalesTransaction(line.id);
        for (const Product& p : before)
            batch.updateProduct(p);
    });
}

QList<SalesTransaction> linesSince(const AppProvider& provider, const QDateTime& since) {
    QList<SalesTransaction> lines;
    for (const SalesTransaction& line : provider.salesTransactions()) {
        if (line.date < since)
            break; // newest first
        lines << line;
    }
    return lines;
}

void loadFromEventLoop(AppProvider& provider) {
    QEventLoop loop;
    QObject::connect(&provider, &AppProvider::changed, &loop, [&] {
        if (!provider.isLoading())
            loop.quit();
    });
    loop.exec();
    if (!provider.isDatabaseReady())
        throw std::runtime_error("the database did not open");
}

// --- The measures -------------------------------------------------------------------------

void measureLoad(Table& table, AppProvider& provider, qint64& checksum) {
    const QString dbFile = AppDatabase::instance().getDatabaseFilePath();
    // Warm the page cache for both sides before timing either. A shared machine varies from
    // run to run: the median of five alternating runs of each.
    bareSqliteLoad(dbFile);
    std::vector<double> load;
    std::vector<double> floor;
    for (int i = 0; i < 5; ++i) {
        load.push_back(timeMs([&] { provider.loadAllData(); }));
        floor.push_back(timeMs([&] { checksum = bareSqliteLoad(dbFile); }));
    }
    table.add(
        {QStringLiteral("loadAllData (%1 jobs, %2 sale lines, median of 5)")
             .arg(count(provider.devices().size()), count(provider.salesTransactions().size())),
         median(load), QStringLiteral("SQLite C-API loop"), median(floor),
         QStringLiteral("<= 2x")});
    table.add(QStringLiteral("  slowest of the 5 loads"),
              *std::max_element(load.begin(), load.end()));
}

// Every page of the rail as the main screen builds it. The first build of any page also pays
// the process's one-time widget costs (fonts, style sheets, icons), which the program pays
// while showing its first page, so the first visit is shown apart; the target is for a page
// built again, as every switch to it does.
void measureEveryPage(Table& table, AppProvider& provider) {
    PageWindow area;
    for (const NavigationItem& item : navigationItems()) {
        const auto make = [&](QWidget* parent) { return item.page(provider, parent); };
        const double first = area.show<QWidget>(make);
        const double again = area.show<QWidget>(make);
        const QString listed = listedText(area.page<QWidget>());
        table.add(QStringLiteral("%1 page shown (%2)").arg(item.label, listed), again, kPageTarget);
        table.add(QStringLiteral("  first build of the process"), first);
    }
}

void measureServicePage(Table& table, AppProvider& provider, Device device) {
    PageWindow area;
    area.show(pageOf<ServiceDeviceManagement>(provider));
    QLineEdit* search = area.searchField();
    if (!search)
        throw std::runtime_error("the service page has no search field");
    search->setFocus();
    const double keyMs = timeMs([&] { typeKey(search, area.window(), QLatin1Char('a')); });
    if (search->text() != QStringLiteral("a"))
        throw std::runtime_error("the keystroke did not reach the service search");
    table.add(QStringLiteral("one keystroke in the service search"), keyMs, kFrameTarget);

    // A new job while the page is open: it redraws from the new list.
    device.id += QStringLiteral("-open");
    const double addMs = timeMs([&] {
        provider.addDevice(device);
        area.repaint();
    });
    provider.deleteDevice(device.id);
    table.add(QStringLiteral("  addDevice, service page open"), addMs);
}

// The program's window as the shop has it: the main screen (the rail with the company badge,
// the page area) in a 1280 × 800 window with its message bar, on the service page.
class ProgramWindow {
public:
    explicit ProgramWindow(AppProvider& provider) : m_screen(new MainScreen(provider)) {
        m_window.setCentralWidget(m_screen);
        new MessageBar(&m_window);
        m_window.resize(kPageArea.width() + MainScreen::kRailWidth, kPageArea.height());
        m_window.show();
        m_window.repaint();
        settle();
    }
    QWidget* page() const { return m_screen->currentPage(); }
    bool showsLogo() const {
        const auto* badge = m_screen->findChild<CompanyBadge*>();
        return badge && badge->showsLogo();
    }
    void repaint() { m_window.repaint(); }

private:
    QMainWindow m_window;
    MainScreen* m_screen;
};

// The intake form of the service page, as a person fills it.
struct Intake {
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;
    DateButton* day = nullptr;
    QPushButton* create = nullptr;

    explicit Intake(QWidget* page) {
        auto* form = page ? page->findChild<ServiceIntakeForm*>() : nullptr;
        if (!form)
            throw std::runtime_error("the service page has no intake form");
        name = form->findChild<QLineEdit*>(QStringLiteral("customerNameInput"));
        phone = form->findChild<QLineEdit*>(QStringLiteral("phoneInput"));
        day = form->findChild<DateButton*>();
        create = form->findChild<QPushButton*>(QStringLiteral("createButton"));
        if (!name || !phone || !day || !create)
            throw std::runtime_error("the intake form lacks its name, phone, day or button");
    }
};

const QString kIntakeName = QStringLiteral("Ölçüm Müşterisi %1");
// The benchmark's own run that writes the phone photo to the file named after it.
constexpr char kPhonePhotoOption[] = "--write-phone-photo";

int writePhonePhoto(const QString& path) {
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(phonePhoto(QSize(4000, 3000), PhotoOrientation::TurnRight)) > 0;
    return written && file.flush() ? 0 : 1;
}

// Jobs taken in one after the other through the intake form of the program's window, each
// shown: the name and phone typed and the day picked (untimed), then "Hizmet Kaydı Oluştur"
// pressed, the window painted and the event loop's work run. The intake stores the picked
// day, so the jobs share one date: the first save of the day's date on its own, then the
// median of the others; the memory held after them and what each save past the first added
// to it. The jobs are deleted again (untimed) afterwards, the window still open.
void measureIntakeSaves(Table& table, AppProvider& provider, ProgramWindow& window,
                        const QString& kind, bool logo) {
    constexpr int kSaves = 200;
    if (window.showsLogo() != logo)
        throw std::runtime_error(logo ? "the rail shows no logo" : "the rail shows a logo");
    const Intake intake(window.page());
    const QDate day = appClock().now().date();
    std::vector<double> times;
    const int decodes = storedPictureDecodes();
    const long before = currentRssKb();
    long afterFirst = 0;
    for (int i = 0; i < kSaves; ++i) {
        intake.name->setText(kIntakeName.arg(i));
        intake.phone->setText(QStringLiteral("0532000%1").arg(i, 4, 10, QLatin1Char('0')));
        intake.day->setDate(day);
        const qsizetype jobs = provider.devices().size();
        times.push_back(timeMs([&] {
            intake.create->click();
            window.repaint();
            settle();
        }));
        if (provider.devices().size() != jobs + 1)
            throw std::runtime_error("the intake stored no job: " +
                                     MessageBar::lastMessage().text.toStdString());
        if (i == 0)
            afterFirst = currentRssKb();
    }
    const long afterAll = currentRssKb();
    if (storedPictureDecodes() != decodes)
        std::fprintf(stderr, "%d pictures were decoded during the saves\n",
                     storedPictureDecodes() - decodes);
    QStringList saved;
    const QDateTime date(day, QTime(0, 0));
    for (const Device& job : provider.devices())
        if (job.date == date && job.customerName.startsWith(kIntakeName.arg(QString())))
            saved << job.id;
    for (const QString& id : std::as_const(saved))
        provider.deleteDevice(id);
    settle();
    if (saved.size() != kSaves)
        std::fprintf(stderr, "%lld of the %d saved jobs were found to delete\n",
                     qint64(saved.size()), kSaves);
    const std::vector<double> later(times.begin() + 1, times.end());
    table.add(QStringLiteral("service job saved, main window, %1 (median of %2)")
                  .arg(kind)
                  .arg(later.size()),
              median(later), QStringLiteral("<= 50 ms"));
    table.add(QStringLiteral("  first save of the day's date"), times.front(),
              QStringLiteral("<= 50 ms"));
    table.add(QStringLiteral("  slowest of the %1 saves").arg(kSaves),
              *std::max_element(times.begin(), times.end()));
    table.add(QStringLiteral("  memory before the first save (MB)"), before / 1024.0);
    table.add(QStringLiteral("memory after %1 service jobs saved, %2 (MB)").arg(kSaves).arg(kind),
              afterAll / 1024.0, QStringLiteral("<= 300 MB"));
    table.add(QStringLiteral("memory growth per save past the first (kB)"),
              double(afterAll - afterFirst) / (kSaves - 1), QStringLiteral("<= 10 kB"));
}

// Runs work with the shop's logo set to logo (none when empty); a company row changed for it
// is put back as it was afterwards.
void withLogo(AppProvider& provider, const QString& logo, const std::function<void()>& work) {
    const CompanyInfo company = provider.companyInfo();
    if (company.logo.value_or(QString()) == logo) {
        work();
        return;
    }
    const auto putBack = [&] {
        provider.updateCompanyInfo(company);
        settle();
    };
    try {
        provider.updateStoredCompanyInfo(
            [&](const CompanyInfo& stored) { return stored.copyWith({.logo = logo}); });
        settle();
        work();
    } catch (...) {
        putBack();
        throw;
    }
    putBack();
}

// A phone photo (4000 × 3000, stored on its side with the tag that turns it) copied into the
// shop's images as a picked logo is; deleted again when it goes.
class PhoneLogo {
public:
    explicit PhoneLogo(AppProvider& provider) : m_provider(provider) {
        QTemporaryDir picked;
        if (!picked.isValid())
            throw std::runtime_error("no temporary folder");
        const QString photo = picked.filePath(QStringLiteral("IMG_0001.jpg"));
        // Made by a run of its own, so what making it takes is not in the memory lines.
        if (QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QString::fromLatin1(kPhonePhotoOption), photo}) != 0 ||
            !QFileInfo(photo).isFile())
            throw std::runtime_error("the phone photo could not be written");
        m_path = provider.saveImageFile(
            photo, QStringLiteral("bench_logo_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch()));
    }
    ~PhoneLogo() {
        try {
            m_provider.deleteStoredFile(m_path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the benchmark's logo was not deleted: %s\n", e.what());
        }
    }
    PhoneLogo(const PhoneLogo&) = delete;
    PhoneLogo& operator=(const PhoneLogo&) = delete;
    const QString& path() const { return m_path; }

private:
    AppProvider& m_provider;
    QString m_path;
};

// The saves beside each other in one window, without a logo and then with a phone photo as
// the logo.
void measureSaves(Table& table, AppProvider& provider) {
    ProgramWindow window(provider);
    withLogo(provider, QString(), [&] {
        measureIntakeSaves(table, provider, window, QStringLiteral("no logo"), false);
    });
    const PhoneLogo logo(provider);
    withLogo(provider, logo.path(), [&] {
        measureIntakeSaves(table, provider, window, QStringLiteral("4000 × 3000 JPEG logo"), true);
    });
}

void measureAddDevice(Table& table, AppProvider& provider, const Device& base) {
    // One commit is one wait for the disk, which varies from write to write: the median of
    // several adds, each deleted again (untimed) to leave the data set as generated.
    std::vector<double> times;
    int notifications = 0;
    const auto counter =
        QObject::connect(&provider, &AppProvider::changed, [&] { ++notifications; });
    for (int i = 0; i < 2 * kRepeats - 1; ++i) {
        Device device = base;
        device.id += QStringLiteral("-%1").arg(i);
        times.push_back(timeMs([&] { provider.addDevice(device); }));
        provider.deleteDevice(device.id);
    }
    QObject::disconnect(counter);
    if (notifications != 2 * int(times.size()))
        std::fprintf(stderr, "%zu adds and deletes notified %d times\n", times.size(),
                     notifications);
    table.add(QStringLiteral("addDevice + reload (median of %1)").arg(times.size()), median(times),
              QStringLiteral("<= 50 ms"));
    table.add(QStringLiteral("  slowest of the %1").arg(times.size()),
              *std::max_element(times.begin(), times.end()));
}

void measureSearchPage(Table& table, AppProvider& provider) {
    // A first query builds the folded texts of the four lists; the measure is the next query,
    // as typed: search, the result model reset, the page painted.
    PageWindow area;
    area.show(pageOf<SearchPage>(provider));
    auto* page = area.page<SearchPage>();
    QLineEdit* field = area.searchField();
    if (!field)
        throw std::runtime_error("the search page has no search field");
    field->setText(QStringLiteral("05"));
    area.repaint();
    const int firstHits = page->resultModel().rowCount();
    const QString query = commonNameWord(provider);
    // A single query varies with the machine's load: the median of five, each after the
    // first query again (untimed), as typed over it.
    const double queryMs = medianMs(
        5,
        [&] {
            field->setText(query);
            area.repaint();
        },
        [&] {
            field->setText(QStringLiteral("05"));
            area.repaint();
        });
    field->setText(query);
    const int hits = page->resultModel().rowCount();
    if (firstHits == 0 || hits == 0)
        throw std::runtime_error("the search queries found nothing");
    std::set<SearchType> kinds;
    for (int i = 0; i < hits; ++i)
        kinds.insert(page->resultModel().results().type(i));
    if (int(kinds.size()) != kSearchTypeCount)
        throw std::runtime_error("the search query did not reach all four kinds");
    table.add(QStringLiteral("search query \"%1\" (%2 hits, median of 5)").arg(query).arg(hits),
              queryMs, kFrameTarget);

    // The query alone in the record index, as the search page runs it.
    RecordSearchIndex index;
    index.update(provider.devices(), provider.appointments(), provider.quotes(),
                 provider.deviceTransactions());
    int indexHits = 0;
    const double indexMs = medianMs(kRepeats, [&] { indexHits = index.search(query).size(); });
    if (indexHits != hits)
        throw std::runtime_error("the record index found other hits than the search page");
    table.add(QStringLiteral("  of it: the index's query (median of %1)").arg(kRepeats), indexMs);
}

void measureSalesPage(Table& table, AppProvider& provider) {
    PageWindow area;
    area.show(pageOf<SalesPage>(provider));
    auto* page = area.page<SalesPage>();
    QLineEdit* search = page->filters()->searchField();
    search->setFocus();
    const double keyMs = timeMs([&] { typeKey(search, area.window(), QLatin1Char('a')); });
    if (search->text() != QStringLiteral("a") ||
        page->grid()->productCount() >= provider.products().size())
        throw std::runtime_error("the keystroke did not narrow the product grid");
    table.add(QStringLiteral("one keystroke in the sales search (%1 shown)")
                  .arg(count(page->grid()->productCount())),
              keyMs, kFrameTarget);
    search->clear();
    area.repaint();

    // A scan: the scanner's text and its Enter, the product into the cart, the page painted.
    const QList<Product> products = checkoutProducts(provider);
    if (products.isEmpty())
        throw std::runtime_error("no product to scan");
    QLineEdit* scanner = page->scannerField();
    scanner->setFocus();
    scanner->setText(products.first().barcode);
    const double scanMs = timeMs([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(scanner, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(scanner, &release);
        area.repaint();
    });
    if (page->cart().quantity(products.first().id) != 1)
        throw std::runtime_error("the scan did not put the product in the cart");
    table.add(QStringLiteral("one scan into the cart"), scanMs, kFrameTarget);
}

// The checkout of ten lines: the stock updates and the lines in the one transaction with the
// reloads after it, beside the same rows written by a bare C-API loop on the same connection.
// Each is undone (untimed) so the data set stays as generated; the two alternate so both see
// the same disk.
void measureCheckout(Table& table, AppProvider& provider) {
    const QList<Product> before = checkoutProducts(provider);
    if (before.size() < kCheckoutLines)
        throw std::runtime_error("the shop has too few products for a checkout");
    const SaleCart cart = cartOf(before);
    SaleChoices choices;
    choices.discountText = QStringLiteral("10");
    choices.kdvEnabled = true;
    sqlite3* db = AppDatabase::instance().database().getHandle();
    std::vector<double> program;
    std::vector<double> floor;
    for (int i = 0; i < kRepeats; ++i) {
        const SaleCheckout checkout = buildSaleCheckout(provider.products(), cart.lines(), choices,
                                                        appClock().now().toMSecsSinceEpoch());
        program.push_back(
            timeMs([&] { provider.recordSale(checkout.stockUpdates, checkout.lines); }));
        undoSale(provider, before, checkout.lines);

        const SaleCheckout bare = buildSaleCheckout(provider.products(), cart.lines(), choices,
                                                    appClock().now().toMSecsSinceEpoch());
        const BareCheckout rows(db, before, bare.stockUpdates, bare.lines);
        floor.push_back(timeMs([&] { rows.write(); }));
        rows.undo();
    }
    table.add(
        {QStringLiteral("checkout of %1 lines (median of %2)").arg(kCheckoutLines).arg(kRepeats),
         median(program), QStringLiteral("C-API, one transaction"), median(floor),
         QStringLiteral("<= 50 ms, <= 3x")});

    // The same checkout from the sales page: ten scans (untimed), then "Satışı Tamamla" and
    // the page painted with its completion overlay.
    PageWindow area;
    area.show(pageOf<SalesPage>(provider));
    auto* page = area.page<SalesPage>();
    std::vector<double> onPage;
    for (int i = 0; i < 5; ++i) {
        for (const Product& p : before)
            page->handleBarcodeScan(p.barcode);
        if (page->cart().lines().size() != before.size())
            throw std::runtime_error("the scans did not fill the cart");
        const QDateTime since = appClock().now();
        onPage.push_back(timeMs([&] {
            page->completeButton()->click();
            area.repaint();
        }));
        if (!page->saleCompleted())
            throw std::runtime_error("the sales page did not complete the sale");
        page->closeButton()->click();
        undoSale(provider, before, linesSince(provider, since));
        settle();
    }
    table.add(QStringLiteral("  checkout from the sales page, painted (median of 5)"),
              median(onPage));
}

// A confirmation answered at once, for the page actions a measure presses.
class AnsweringConfirmer : public Confirmer {
public:
    explicit AnsweringConfirmer(bool answer)
        : m_answer(answer), m_previous(setConfirmerForTesting(this)) {}
    ~AnsweringConfirmer() override { setConfirmerForTesting(m_previous); }
    AnsweringConfirmer(const AnsweringConfirmer&) = delete;
    AnsweringConfirmer& operator=(const AnsweringConfirmer&) = delete;

    bool confirm(QWidget*, const ConfirmOptions& question) override {
        if (whileAsked)
            whileAsked();
        ++asked;
        last = question;
        return m_answer;
    }
    int asked = 0;
    ConfirmOptions last;
    std::function<void()> whileAsked; // runs first, as the question appears

private:
    bool m_answer;
    Confirmer* m_previous;
};

// Links counted and refused: a measure never opens a browser.
class CountingLinks : public LinkOpener {
public:
    CountingLinks() : m_previous(setLinkOpenerForTesting(this)) {}
    ~CountingLinks() override { setLinkOpenerForTesting(m_previous); }
    CountingLinks(const CountingLinks&) = delete;
    CountingLinks& operator=(const CountingLinks&) = delete;

    bool canOpen(const QUrl&) override { return true; }
    bool open(const QUrl&) override {
        ++opened;
        return false;
    }
    int opened = 0;

private:
    LinkOpener* m_previous;
};

// The sales history under the sales page as the counter meets it: a completed sale closes
// every tab and changes the lists, then a tab is opened and painted. Each sale is undone
// (untimed) afterwards.
void measureSalesHistory(Table& table, AppProvider& provider) {
    const QList<Product> before = checkoutProducts(provider);
    if (before.isEmpty())
        throw std::runtime_error("no product to sell");
    const SaleCart cart = cartOf(before);
    SaleChoices choices;
    PageWindow area;
    area.show(pageOf<SalesPage>(provider));
    SalesHistorySection* history = area.page<SalesPage>()->history();
    const auto sell = [&] {
        const SaleCheckout checkout = buildSaleCheckout(provider.products(), cart.lines(), choices,
                                                        appClock().now().toMSecsSinceEpoch());
        provider.recordSale(checkout.stockUpdates, checkout.lines);
        history->reset(); // as the completed sale's overlay does
        area.repaint();
        settle();
        return checkout.lines;
    };
    using Tab = SalesHistorySection::Tab;
    const std::array<std::pair<Tab, QString>, 3> tabs{
        {{Tab::Sales, QStringLiteral("Satışlar")},
         {Tab::Most, QStringLiteral("Çok Satılan Ürünler")},
         {Tab::Least, QStringLiteral("Az Satılan Ürünler")}}};
    for (const auto& [tab, title] : tabs) {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            const QList<SalesTransaction> lines = sell();
            times.push_back(timeMs([&, tab = tab] {
                history->tabButton(tab)->click();
                area.repaint();
                settle();
            }));
            if (history->selectedTab() != tab || !history->card()->isVisible() ||
                !history->card()->findChild<QFrame*>())
                throw std::runtime_error("the history tab did not open with its items");
            history->reset();
            undoSale(provider, before, lines);
            settle();
        }
        table.add(
            QStringLiteral("sales history: \"%1\" opened after a sale (median of 5)").arg(title),
            median(times), kPageTarget);
    }

    // A page turned in "Satışlar": the pager's arrow pressed and the next twenty sales drawn
    // (back at the last page).
    history->pressTab(Tab::Sales);
    area.repaint();
    settle();
    std::vector<double> turns;
    for (int i = 0; i < 5; ++i) {
        Pager* pager = history->pager(Tab::Sales);
        if (!pager || pager->pageCount() < 2)
            throw std::runtime_error("the sales history has one page only");
        const int page = pager->currentPage();
        QToolButton* arrow =
            page < pager->pageCount() ? pager->nextButton() : pager->previousButton();
        turns.push_back(timeMs([&] {
            arrow->click();
            area.repaint();
            settle();
        }));
        if (history->pager(Tab::Sales)->currentPage() == page)
            throw std::runtime_error("the history's pager did not turn its page");
    }
    history->reset();
    settle();
    table.add(QStringLiteral("sales history: a page turned in \"Satışlar\" (median of 5)"),
              median(turns), kPageTarget);

    // "Satışı Sil" on the newest sale (a sale of the measure's own) with "Satışlar" open: the
    // question answered yes, the sale deleted and the history redrawn.
    AnsweringConfirmer yes(true);
    std::vector<double> deletes;
    const qsizetype linesBefore = provider.salesTransactions().size();
    for (int i = 0; i < 5; ++i) {
        const QDateTime since = appClock().now();
        sell();
        history->pressTab(Tab::Sales);
        area.repaint();
        settle();
        auto* remove = history->card()->findChild<QPushButton*>(QStringLiteral("deleteSaleButton"));
        if (!remove)
            throw std::runtime_error("the history shows no sale to delete");
        deletes.push_back(timeMs([&] {
            remove->click();
            area.repaint();
            settle();
        }));
        if (!linesSince(provider, since).isEmpty() ||
            provider.salesTransactions().size() != linesBefore)
            throw std::runtime_error("the newest sale was not deleted");
        undoSale(provider, before, {}); // its stock back
        history->reset();
        settle();
    }
    table.add(QStringLiteral("sales history: a sale deleted, \"Satışlar\" open (median of 5)"),
              median(deletes), kPageTarget);
}

void measureStockPage(Table& table, AppProvider& provider) {
    PageWindow area;
    area.show(pageOf<StokManagementPage>(provider));
    QLineEdit* search = area.searchField();
    if (!search)
        throw std::runtime_error("the stock page has no search field");
    search->setFocus();
    const double keyMs = timeMs([&] { typeKey(search, area.window(), QLatin1Char('a')); });
    if (search->text() != QStringLiteral("a"))
        throw std::runtime_error("the keystroke did not reach the stock search");
    table.add(QStringLiteral("one keystroke in the stock search"), keyMs, kFrameTarget);
}

void measureAppointmentPage(Table& table, AppProvider& provider) {
    if (provider.appointments().isEmpty())
        throw std::runtime_error("no appointment to choose a day of");
    PageWindow area;
    area.show(pageOf<Appointments>(provider));
    auto* page = area.page<Appointments>();
    // The calendar opened (untimed) and a day pressed; the measure is "Seç": the day filter
    // set and the page painted.
    const QDateTime day =
        provider.appointments()[provider.appointments().size() / 2].appointmentDate;
    page->showCalendar();
    settle();
    MonthCalendarDialog* calendar = page->calendar();
    if (!calendar)
        throw std::runtime_error("the appointment calendar did not open");
    calendar->choose(QDateTime(day.date(), QTime(0, 0)));
    auto* choose = calendar->findChild<QPushButton*>(QStringLiteral("calendarChoose"));
    if (!choose)
        throw std::runtime_error("the calendar has no choose button");
    const double chooseMs = timeMs([&] {
        choose->click();
        area.repaint();
    });
    if (!page->filterDate() || page->filterDate()->date() != day.date())
        throw std::runtime_error("the chosen day did not reach the list");
    table.add(QStringLiteral("a day chosen in the appointment calendar (%1 listed)")
                  .arg(page->table()->matches().size()),
              chooseMs, kFrameTarget);
    settle();

    QLineEdit* search = area.searchField();
    if (!search)
        throw std::runtime_error("the appointment page has no search field");
    page->setFilterDate(std::nullopt);
    search->setFocus();
    const double keyMs = timeMs([&] { typeKey(search, area.window(), QLatin1Char('a')); });
    table.add(QStringLiteral("one keystroke in the appointment search"), keyMs, kFrameTarget);
}

void measureReports(Table& table, AppProvider& provider) {
    // The figures of every period, as each redraw of the page computes them.
    const ReportLists lists{
        provider.devices(), provider.salesTransactions(),  provider.appointments(),
        provider.quotes(),  provider.deviceTransactions(), provider.expenses()};
    for (ReportPeriod period : kReportPeriods) {
        PeriodReport report;
        const double ms =
            medianMs(5, [&] { report = calculateReport(lists, period, appClock().now()); });
        if (report.buckets().isEmpty())
            throw std::runtime_error("a report period has no buckets");
        table.add(QStringLiteral("report figures, %1 (%2 sale lines)")
                      .arg(reportPeriodLabel(period), count(provider.salesTransactions().size())),
                  ms, period == ReportPeriod::Yearly ? QStringLiteral("<= 50 ms") : QString());
    }

    PageWindow area;
    area.show(pageOf<ReportsAnalytics>(provider));
    auto* page = area.page<ReportsAnalytics>();
    const double yearlyMs = timeMs([&] {
        page->choosePeriod(ReportPeriod::Yearly);
        area.repaint();
    });
    if (page->report().buckets().size() != 12)
        throw std::runtime_error("the yearly report has no twelve months");
    table.add(QStringLiteral("report page, \"Yıllık\" chosen (chart redrawn)"), yearlyMs,
              kPageTarget);
}

// The records behind a point of the chart: "Yıllık" chosen (untimed), then a month chosen and
// its records painted; the first choice of the run, then every other month once.
void measureReportBucket(Table& table, AppProvider& provider) {
    PageWindow area;
    area.show(pageOf<ReportsAnalytics>(provider));
    auto* page = area.page<ReportsAnalytics>();
    page->choosePeriod(ReportPeriod::Yearly);
    area.repaint();
    settle();
    const int months = int(page->report().buckets().size());
    const int current = appClock().now().date().month() - 1;
    const auto choose = [&](int index) {
        return timeMs([&] {
            page->chooseBucket(index);
            area.repaint();
            settle();
        });
    };
    const double firstMs = choose(current);
    const qsizetype records = page->entries().size();
    if (records == 0 || page->bucketPanel()->lines().isEmpty())
        throw std::runtime_error("the chosen month shows no records");
    table.add(QStringLiteral("report bucket chosen, the run's first (\"Yıllık\", %1 records)")
                  .arg(count(records)),
              firstMs, kPageTarget);
    std::vector<double> others;
    for (int i = 0; i < months; ++i)
        if (i != current)
            others.push_back(choose(i));
    table.add(QStringLiteral("  every other month (slowest of %1)").arg(others.size()),
              *std::max_element(others.begin(), others.end()), kPageTarget);
}

void measureCampaign(Table& table, AppProvider& provider) {
    PageWindow area;
    area.show(pageOf<CampaignMessaging>(provider));
    auto* page = area.page<CampaignMessaging>();
    auto* box = page->findChild<QComboBox*>(QStringLiteral("categoryFilter"));
    if (!box || box->count() != int(kRecipientCategories.size()))
        throw std::runtime_error("the campaign page has no category dropdown");
    // Every category chosen once, back to "all" last; the slowest is what a user may meet.
    std::vector<double> times;
    for (int i = 1; i <= box->count(); ++i) {
        const int index = i % box->count();
        times.push_back(timeMs([&] {
            box->setCurrentIndex(index);
            emit box->activated(index);
            area.repaint();
        }));
    }
    if (page->shownCount() == 0)
        throw std::runtime_error("the campaign page lists no recipient");
    table.add(QStringLiteral("campaign category chosen (slowest of %1)").arg(times.size()),
              *std::max_element(times.begin(), times.end()), kPageTarget);

    auto* search = page->findChild<QLineEdit*>(QStringLiteral("searchField"));
    if (!search)
        throw std::runtime_error("the campaign page has no search field");
    search->setFocus();
    const double keyMs = timeMs([&] { typeKey(search, area.window(), QLatin1Char('a')); });
    table.add(QStringLiteral("one keystroke in the campaign search (%1 shown)")
                  .arg(count(page->shownCount())),
              keyMs, kFrameTarget);

    search->clear();
    settle();

    // Every recipient ticked and a message written (untimed); "Kampanyayı Gönder" up to the
    // question with the count, answered no: nothing is sent.
    auto* all = page->findChild<QCheckBox*>(QStringLiteral("selectAllCheck"));
    auto* message = page->findChild<QPlainTextEdit*>(QStringLiteral("messageInput"));
    auto* send = page->findChild<QPushButton*>(QStringLiteral("sendCampaignButton"));
    if (!all || !message || !send)
        throw std::runtime_error("the campaign page has no send controls");
    if (!all->isChecked())
        all->click();
    message->setPlainText(QStringLiteral("Merhaba {müşteri_ismi}, kampanyamız başladı."));
    area.repaint();
    settle();
    const qsizetype chosen = page->selectedIds().size();
    CountingLinks links;
    AnsweringConfirmer no(false);
    QElapsedTimer clock;
    double askedMs = -1;
    no.whileAsked = [&] { askedMs = double(clock.nsecsElapsed()) / 1e6; };
    clock.start();
    send->click();
    settle();
    if (no.asked != 1 || askedMs < 0 ||
        !no.last.message.contains(QLocale(QLocale::Turkish).toString(qint64(chosen))))
        throw std::runtime_error("the campaign was not asked about with its count");
    if (links.opened != 0 || page->sending())
        throw std::runtime_error("a declined campaign sent links");
    table.add(QStringLiteral("campaign of %1: \"Kampanyayı Gönder\" up to its question")
                  .arg(count(chosen)),
              askedMs, kPageTarget);
}

void measureDocuments(Table& table, AppProvider& provider) {
    const CompanyInfo& company = provider.companyInfo();
    // One untimed build first loads the fonts, as the first document of a run does.
    const auto measure = [&](const QString& name, const std::function<QByteArray()>& build) {
        if (build().isEmpty())
            throw std::runtime_error("a document came out empty: " + name.toStdString());
        table.add(name + QStringLiteral(" (median of 5)"), medianMs(5, [&] { build(); }),
                  QStringLiteral("<= 30 ms"));
    };
    measure(QStringLiteral("80 mm service receipt PDF"), [&] {
        RollReceiptBuilder builder(RollReceiptFormat::forCompany(company), loadReceiptFont(),
                                   loadReceiptBoldFont());
        builder.addCompanyHeader(company);
        builder.addTemplateText(receiptTemplate());
        builder.addFooter();
        return builder.build().pdf;
    });

    const QList<Product> products = checkoutProducts(provider);
    const SaleCart cart = cartOf(products);
    SaleChoices choices;
    choices.discountText = QStringLiteral("10");
    choices.kdvEnabled = true;
    const double total = calculateSaleTotals(provider.products(), cart.lines(), choices).grandTotal;
    measure(QStringLiteral("sales receipt PDF (%1 lines)").arg(cart.lines().size()), [&] {
        return buildSalesReceipt(company, provider.products(), cart.lines(), choices, total,
                                 appClock().now().toMSecsSinceEpoch())
            .document.pdf;
    });

    // A product's label with its code's first twelve digits: the label adds the check digit.
    Product labelled = products.first();
    labelled.barcode = labelled.barcode.left(12);
    measure(QStringLiteral("barcode label PDF"),
            [&] { return buildBarcodeLabel(company, labelled).document.pdf; });

    if (provider.quotes().isEmpty())
        throw std::runtime_error("no quote to print");
    const Quote& quote = provider.quotes().first();
    const QString text =
        quoteTokenTable().fill(quotePdfTemplate(), quote, provider.quoteFormSettings().fields);
    measure(QStringLiteral("quote PDF"), [&] { return buildQuotePdf(company, text).pdf; });
}

void measureBackup(Table& table, AppProvider& provider) {
    QTemporaryDir out;
    if (!out.isValid())
        throw std::runtime_error("no temporary folder");
    const QString backupPath = out.filePath(QStringLiteral("backup.zip"));
    const double backupMs = timeMs([&] { provider.createBackup(backupPath); });
    // At the level of the backup's entries: libzip's default deflate is zlib's best (9), and
    // every entry says so ("maximum" in its general-purpose bits).
    QProcess zip;
    zip.setWorkingDirectory(AppDatabase::instance().getDatabasePath());
    const QString zipPath = out.filePath(QStringLiteral("reference.zip"));
    const double zipMs = timeMs([&] {
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-9"), zipPath,
                   QStringLiteral("app.db"), QStringLiteral("files")});
        zip.waitForFinished(-1);
    });
    if (zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
        throw std::runtime_error("zip failed: " + zip.readAllStandardError().toStdString());
    table.add({QStringLiteral("createBackup (%1 MB zip)")
                   .arg(QFileInfo(backupPath).size() / (1024 * 1024)),
               backupMs, QStringLiteral("zip -r -q -9"), zipMs, QStringLiteral("<= 1.0x")});
}

void measureTimesOfTheLoad(Table& table) {
    // The two largest lists alone, to show where the load's time goes.
    table.add(QStringLiteral("  of the load: devices list"),
              timeMs([] { DeviceService().getAllDevices(); }));
    table.add(QStringLiteral("  of the load: sale lines list"),
              timeMs([] { SalesTransactionService().getAllTransactions(); }));
}

Device benchDevice() {
    Device device;
    device.id = QStringLiteral("bench-%1").arg(QDateTime::currentMSecsSinceEpoch());
    device.customerName = QStringLiteral("Şükrü Öztürk");
    device.phone = QStringLiteral("05321234567");
    device.deviceType = QStringLiteral("Telefon");
    device.brand = QStringLiteral("Orvana");
    device.model = QStringLiteral("M42");
    device.serialNo = QStringLiteral("SN0000000001");
    device.issue = QStringLiteral("Şarj olmuyor");
    device.status = QStringLiteral("servise-alindi");
    device.date = appClock().now();
    return device;
}

// The measures by name, in the order of a full run; the command line may name a few (to
// profile one, say).
struct Measure {
    const char* name;
    std::function<void(Table&, AppProvider&)> run;
};

int run(const QString& root, const QStringList& only) {
    AppDatabase& db = AppDatabase::instance();
    db.setExecutablePathForTesting(root + QStringLiteral("/build/selvano"));
    if (!QFileInfo::exists(db.getDatabaseFilePath()))
        throw std::runtime_error("no data set at " + db.getDatabaseFilePath().toStdString() +
                                 " (run selvano_gendata first)");
    ShopClock shopClock;
    setClockForTesting(&shopClock);
    Table table;
    qint64 checksum = 0;
    const Device device = benchDevice();
    const std::vector<Measure> measures = {
        {"load", [&](Table& t, AppProvider& p) { measureLoad(t, p, checksum); }},
        // Every page once, then the peak memory of a run that has loaded and seen everything.
        {"pages",
         [&](Table& t, AppProvider& p) {
             measureEveryPage(t, p);
             t.add(QStringLiteral("peak RSS after load, every page visited (MB)"),
                   double(peakRssMb()), QStringLiteral("<= 300 MB"));
         }},
        // Before any other save: the first save of the run is measured on its own.
        {"saves", measureSaves},
        {"add", [&](Table& t, AppProvider& p) { measureAddDevice(t, p, device); }},
        {"service", [&](Table& t, AppProvider& p) { measureServicePage(t, p, device); }},
        {"search", measureSearchPage},
        {"sales", measureSalesPage},
        {"checkout", measureCheckout},
        {"history", measureSalesHistory},
        {"stock", measureStockPage},
        {"appointments", measureAppointmentPage},
        {"reports", measureReports},
        {"bucket", measureReportBucket},
        {"campaign", measureCampaign},
        {"documents", measureDocuments},
        {"lists", [](Table& t, AppProvider&) { measureTimesOfTheLoad(t); }},
        {"backup", measureBackup},
        {"startup",
         [&](Table& t, AppProvider&) {
             const StartupTimes startup =
                 measureStartup(QStringLiteral(SELVANO_PROGRAM_PATH), root, 5);
             t.add(
                 QStringLiteral("start-up: loading view painted (median of %1)").arg(startup.runs),
                 startup.loadingViewPainted, QStringLiteral("<= 300 ms"));
             t.add(QStringLiteral("start-up: lists loaded, first page built"), startup.listsLoaded);
         }},
    };
    for (const QString& name : only)
        if (std::none_of(measures.begin(), measures.end(),
                         [&](const Measure& m) { return name == QLatin1String(m.name); }))
            throw std::runtime_error("no measure named " + name.toStdString());
    try {
        // Start-up load from the event loop, as the program does it.
        AppProvider provider;
        loadFromEventLoop(provider);
        for (const Measure& m : measures) {
            if (!only.isEmpty() && !only.contains(QLatin1String(m.name)))
                continue;
            m.run(table, provider);
        }
        table.add(QStringLiteral("  peak RSS at the end of the run (MB)"), double(peakRssMb()));
    } catch (...) {
        table.print(); // what was measured before the failure
        setClockForTesting(nullptr);
        throw;
    }
    table.print();
    std::printf("(floor checksum %lld)\n", checksum);
    setClockForTesting(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyTheme(app);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String(kPhonePhotoOption))
        return writePhonePhoto(args[2]);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: selvano_bench DIR [MEASURE...]   (DIR as given to "
                             "selvano_gendata; MEASURE: load, pages, saves, add, service, search, "
                             "sales, checkout, history, stock, appointments, reports, "
                             "bucket, campaign, "
                             "documents, lists, backup, startup; all without one)\n");
        return 2;
    }
    try {
        return run(QDir(args[1]).absolutePath(), args.mid(2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(errorText(e)));
        return 1;
    }
}
