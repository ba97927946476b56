#include "providers/app_provider.h"

#include "database/app_database.h"
#include "database/parallel_reads.h"
#include "database/transaction_scope.h"
#include "repositories/record_table.h"
#include "services/form_templates.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace selvano {

namespace {

// The stored files a record names: once it is stored, copies made for it are no longer
// unsaved.
QStringList storedFilesOf(const Product& p) {
    return p.imagePath ? QStringList{*p.imagePath} : QStringList();
}
QStringList storedFilesOf(const Expense& e) {
    return e.documentPath ? QStringList{*e.documentPath} : QStringList();
}
QStringList storedFilesOf(const Personnel& p) {
    return p.photoPath ? QStringList{*p.photoPath} : QStringList();
}
QStringList storedFilesOf(const DeviceTransaction& t) {
    return t.photos;
}
QStringList storedFilesOf(const Device& d) {
    return d.photos;
}
template <class Record> QStringList storedFilesOf(const Record&) {
    return {};
}

// A stable hash of a text (FNV-1a over its UTF-16 units), the same on every run.
quint32 stableHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

AppProvider::AppProvider(QObject* parent) : QObject(parent) {
    resetFormSettings();
    QTimer::singleShot(0, this, [this] { initializeData(); });
}

void AppProvider::resetFormSettings() {
    m_serviceFormSettings = ServiceFormSettings();
    m_appointmentFormSettings = AppointmentFormSettings();
    m_deviceTransactionFormSettings = DeviceTransactionFormSettings();
    m_quoteFormSettings = QuoteFormSettings();
}

void AppProvider::initializeData() {
    m_isLoading = true;
    emit changed();
    try {
        AppDatabase::instance().database();
        m_isDatabaseReady = true;
        loadAllData();
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error initializing data: ") + errorText(e));
        m_isDatabaseReady = false;
    }
    m_isLoading = false;
    emit changed();
}

void AppProvider::loadAllData() {
    try {
        loadAllDataOrThrow();
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error loading data: ") + errorText(e));
    }
}

namespace {
// The old list goes first: the new one then reuses its memory instead of touching as much
// again.
template <class T, class Load> void replaceList(QList<T>& list, Load&& load) {
    list = QList<T>();
    list = load();
}

// Room at the front of the jobs list for the jobs saved after the load: without it the first
// save moves every row to a larger block (tens of milliseconds for 50,000 jobs). Made here, on
// the load's own thread, where it costs no more memory than the load's own peak.
template <class T> QList<T> withFrontRoom(QList<T> list) {
    if (!list.isEmpty()) {
        list.prepend(T());
        list.removeFirst();
    }
    return list;
}

// One record list's full read for the load: what it could not read goes to `unread`. A
// failure is logged after failureText and leaves the list empty, and is kept in `failure`
// when given.
template <class T, class Load>
void readList(QList<T>& list, UnreadRows& unread, Load&& load, const char* failureText,
              std::exception_ptr* failure) {
    const UnreadRowsReport report;
    try {
        replaceList(list, std::forward<Load>(load));
        unread = report.rows();
    } catch (const std::exception& e) {
        logLine(QString::fromUtf8(failureText) + errorText(e));
        list.clear();
        unread = {.failed = true};
        if (failure && !*failure)
            *failure = std::current_exception();
    }
}

// What the load met in one record list, and what the notice calls its records and itself.
struct ListRead {
    const void* held; // the provider's list
    const char* recordName;
    const char* listName;
    UnreadRows unread;
};

QString settingsListName(AppProvider::SettingsList list) {
    switch (list) {
    case AppProvider::SettingsList::CompanyInfo:
        return QStringLiteral("Şirket bilgileri");
    case AppProvider::SettingsList::ServiceForm:
        return QStringLiteral("Hizmet formu alanları");
    case AppProvider::SettingsList::AppointmentForm:
        return QStringLiteral("Randevu formu alanları");
    case AppProvider::SettingsList::QuoteForm:
        return QStringLiteral("Teklif formu alanları");
    case AppProvider::SettingsList::DeviceTransactionForm:
        return QStringLiteral("Alım satım formu alanları");
    case AppProvider::SettingsList::ProductCategories:
        break;
    }
    return QStringLiteral("Ürün kategorileri");
}

// What the user is told after a load: the records left out and those read with defaults,
// counted by kind, then the lists that could not be read at all; empty when all was read.
// The product categories count their left-out rows, the sector row its unread device types.
QString loadNoticeText(const std::vector<ListRead>& reads,
                       const std::array<std::optional<QString>, 6>& settingsFailures,
                       const UnreadRows& categories, const UnreadRows& sector) {
    QStringList leftOut, defaulted, lists;
    for (const ListRead& read : reads) {
        const QString record = QString::fromUtf8(read.recordName);
        if (read.unread.leftOut > 0)
            leftOut << QString::number(read.unread.leftOut) + QLatin1Char(' ') + record;
        if (read.unread.defaulted > 0)
            defaulted << QString::number(read.unread.defaulted) + QLatin1Char(' ') + record;
        if (read.unread.failed)
            lists << QString::fromUtf8(read.listName);
    }
    if (categories.leftOut > 0)
        leftOut << QString::number(categories.leftOut) + QStringLiteral(" ürün kategorisi");
    if (sector.defaulted > 0)
        defaulted << QStringLiteral("sektör ayarlarının cihaz türleri");
    for (std::size_t i = 0; i < settingsFailures.size(); ++i)
        if (settingsFailures[i])
            lists << settingsListName(AppProvider::SettingsList(i));
    if (sector.failed)
        lists << QStringLiteral("Sektör ayarları");
    QStringList sentences;
    if (!leftOut.isEmpty())
        sentences << QStringLiteral("Okunamayan kayıtlar listelere alınmadı: ") +
                         leftOut.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!defaulted.isEmpty())
        sentences << QStringLiteral("Bazı alanları okunamayan kayıtlar varsayılan değerlerle "
                                    "gösteriliyor: ") +
                         defaulted.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!lists.isEmpty())
        sentences << QStringLiteral("Okunamayan listeler: ") + lists.join(QStringLiteral(", ")) +
                         QLatin1Char('.');
    return sentences.join(QLatin1Char(' '));
}
} // namespace

std::optional<QString> AppProvider::settingsReadFailure(SettingsList list) const {
    return m_settingsReadFailures[std::size_t(list)];
}

template <class T, class Read>
void AppProvider::readSettings(SettingsList list, T& held, const char* failureText, Read&& read,
                               std::exception_ptr* databaseFailure) {
    std::optional<QString>& failure = m_settingsReadFailures[std::size_t(list)];
    try {
        held = std::forward<Read>(read)();
        failure.reset();
    } catch (const std::exception& e) {
        logLine(QString::fromUtf8(failureText) + errorText(e));
        held = T();
        failure = settingsListName(list) + QStringLiteral(" okunamadı");
        if (databaseFailure && !*databaseFailure && !dynamic_cast<const BadValue*>(&e))
            *databaseFailure = std::current_exception();
    }
}

void AppProvider::loadCompanyInfo(std::exception_ptr* databaseFailure) {
    readSettings(
        SettingsList::CompanyInfo, m_companyInfo,
        "Error loading company info: ", [this] { return m_companyInfoService.readCompanyInfo(); },
        databaseFailure);
}

void AppProvider::loadProductCategories(std::exception_ptr* databaseFailure) {
    readSettings(
        SettingsList::ProductCategories, m_productCategories, "Error loading product categories: ",
        [this] { return m_productCategoryService.readAllCategories(); }, databaseFailure);
}

void AppProvider::migratePersonnelIfNeeded() {
    if (!m_personnel.isEmpty())
        return;
    try {
        const FormFieldDefinition* staffField = nullptr;
        for (const auto& f : m_appointmentFormSettings.fields) {
            if (f.id.toLower() == QStringLiteral("personel")) {
                staffField = &f;
                break;
            }
        }
        if (!staffField)
            return;
        const QStringList options = staffField->dropdownOptions.value_or(QStringList());
        if (options.isEmpty())
            return;
        for (const QString& option : options) {
            const QString name = option.trimmed();
            if (name.isEmpty())
                continue;
            Personnel person;
            person.id = QString::number(QDateTime::currentMSecsSinceEpoch()) +
                        QString::number(stableHash(option));
            person.name = name;
            person.isActive = true;
            m_personnelService.addPersonnel(person);
        }
        m_personnel = m_personnelService.getAllPersonnel();
    } catch (...) {
        // An old staff list that cannot be taken over is left as it is.
    }
}

void AppProvider::requireReady() const {
    if (!m_isDatabaseReady) {
        logLine(QStringLiteral("Database not ready yet"));
        throw AppError(QStringLiteral("Veritabanı hazır değil"));
    }
    if (m_inTransaction) {
        // A write from inside runInTransaction would refresh the lists and notify before the
        // transaction is kept; its writes belong on the Batch.
        logLine(QStringLiteral("Operation refused: a transaction is running"));
        throw std::logic_error("an operation was called inside runInTransaction");
    }
}

template <class F> auto AppProvider::guardedStore(const char* failureText, F&& f) {
    requireReady();
    try {
        return std::forward<F>(f)();
    } catch (const std::exception& e) {
        logLine(QString::fromUtf8(failureText) + errorText(e));
        throw;
    }
}

template <class Store, class Reload>
void AppProvider::run(const char* failureText, Store&& store, Reload&& reload) {
    guardedStore(failureText, [&] {
        store();
        if constexpr (std::is_same_v<decltype(reload()), RecordChange>) {
            const RecordChange change = reload();
            emit recordChanged(change);
        } else {
            reload();
        }
        emit changed();
    });
}

// Records ---------------------------------------------------------------------------------

namespace {

// The change a refresh made to `list` (its address names it in the change).
template <class T>
RecordChange changeOf(const QList<T>& list, RecordChange::Kind kind, const QString& id,
                      qsizetype from = -1, qsizetype to = -1) {
    return RecordChange{kind, &list, id, from, to};
}

// A row put in or taken out from the nearer end of the list: QList moves every row after the
// place, so a row near the front (the newest, where saves go) goes in through the front.
template <class T> void insertRow(QList<T>& list, qsizetype at, T&& row) {
    if (at > 0 && at < list.size() / 2) {
        list.prepend(std::move(row));
        std::rotate(list.begin(), list.begin() + 1, list.begin() + at + 1);
    } else {
        list.insert(at, std::move(row));
    }
}
template <class T> void removeRow(QList<T>& list, qsizetype at) {
    if (at < list.size() / 2) {
        std::rotate(list.begin(), list.begin() + at, list.begin() + at + 1);
        list.removeFirst();
    } else {
        list.removeAt(at);
    }
}

// After a change to the row `id` of a newest-first list, brings the list to what a full load
// would give without reading the whole table: the stored row is read back and put at its place
// in the order. The load sorts equal dates by rowid, newest first ("date DESC, rowid DESC", a
// shop's jobs of one day share their date) or in table order ("date DESC, rowid", the rows of
// one moment as they were stored): a new row has the table's last rowid, so it goes before
// (`newestFirst`) or after every row of its date. An updated row's place among its equals
// cannot be seen, so that loads the whole list, and so do an empty list (it may stand for a
// failed load) and a read that fails. `sameRow` says the change kept the table row (an
// update), so an unchanged date keeps its place. The list changes in place (a page shows it
// as it is), and only once nothing can fail any more.
template <class T, class Find, class LoadAll, class Key>
RecordChange refreshRow(QList<T>& list, const QString& id, bool sameRow, bool newestFirst,
                        Find&& find, LoadAll&& loadAll, Key&& key) {
    using Kind = RecordChange::Kind;
    if (list.isEmpty()) {
        list = loadAll();
        return changeOf(list, Kind::Reloaded, id);
    }
    std::optional<T> stored;
    try {
        stored = find(id);
    } catch (...) {
        list = loadAll();
        return changeOf(list, Kind::Reloaded, id);
    }
    qsizetype old = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id) {
            old = i;
            break;
        }
    }
    if (!stored) {
        if (old < 0)
            return changeOf(list, Kind::Unchanged, id);
        removeRow(list, old);
        return changeOf(list, Kind::Removed, id, old);
    }
    const qint64 k = key(*stored);
    if (old >= 0 && sameRow && key(list.at(old)) == k) {
        list[old] = std::move(*stored);
        return changeOf(list, Kind::Updated, id, old, old);
    }
    // The place among the other rows (the old one still in the list, itself in order).
    qsizetype place =
        std::partition_point(list.cbegin(), list.cend(), [&](const T& r) { return key(r) > k; }) -
        list.cbegin();
    if (old >= 0 && old < place)
        --place; // counted among the rows before, but it leaves
    if (old < 0) {
        if (!newestFirst)
            place = std::partition_point(list.cbegin() + place, list.cend(),
                                         [&](const T& r) { return key(r) == k; }) -
                    list.cbegin();
        insertRow(list, place, std::move(*stored));
        return changeOf(list, Kind::Added, id, -1, place);
    }
    const qsizetype next = place >= old ? place + 1 : place; // the row after it
    if (next < list.size() && key(list.at(next)) == k) {
        list = loadAll();
        return changeOf(list, Kind::Reloaded, id);
    }
    // Moved: the rows between its two places shift by one, the list keeps its memory.
    list[old] = std::move(*stored);
    if (place < old)
        std::rotate(list.begin() + place, list.begin() + old, list.begin() + old + 1);
    else if (place > old)
        std::rotate(list.begin() + old, list.begin() + old + 1, list.begin() + place + 1);
    return changeOf(list, Kind::Updated, id, old, place);
}

// After a batch of writes to a newest-first list whose rows of one date come in table order
// (the load's "date DESC, rowid"), brings the list to what a full load would give without
// reading the whole table: the updated and deleted rows leave their places, and for every date
// a row was added or updated with, the run of that date is replaced by its stored rows as a
// load lists them. An empty list (it may stand for a failed load), or a read that fails,
// loads the whole list.
template <class T, class LoadAt, class LoadAll, class Key>
void spliceDates(QList<T>& list, const QSet<QString>& changedIds, const std::set<qint64>& dates,
                 LoadAt&& loadAt, LoadAll&& loadAll, Key&& key) {
    if (list.isEmpty()) {
        list = loadAll();
        return;
    }
    std::vector<std::pair<qint64, QList<T>>> stored;
    try {
        for (qint64 date : dates)
            stored.emplace_back(date, loadAt(QDateTime::fromMSecsSinceEpoch(date)));
    } catch (...) {
        list = loadAll();
        return;
    }
    if (!changedIds.isEmpty())
        list.removeIf([&](const T& r) { return changedIds.contains(r.id); });
    for (auto& [date, rows] : stored) {
        const auto first = std::partition_point(list.cbegin(), list.cend(),
                                                [&](const T& r) { return key(r) > date; });
        const auto last =
            std::partition_point(first, list.cend(), [&](const T& r) { return key(r) >= date; });
        const qsizetype at = first - list.cbegin();
        const qsizetype old = last - first;
        const qsizetype common = std::min(old, rows.size());
        for (qsizetype i = 0; i < common; ++i)
            list[at + i] = std::move(rows[i]);
        if (old > common)
            list.remove(at + common, old - common);
        // Room for the rest in one move of the rows after them (a sale's lines are newest:
        // they go in front of the whole list).
        if (const qsizetype added = rows.size() - common; added > 0) {
            list.insert(at + common, added, T());
            for (qsizetype i = common; i < rows.size(); ++i)
                list[at + i] = std::move(rows[i]);
        }
    }
}

// A deleted row leaves the others in their order.
template <class T, class LoadAll>
RecordChange dropRow(QList<T>& list, const QString& id, LoadAll&& loadAll) {
    if (list.isEmpty()) {
        list = loadAll();
        return changeOf(list, RecordChange::Kind::Reloaded, id);
    }
    const auto at =
        std::find_if(list.cbegin(), list.cend(), [&](const T& r) { return r.id == id; });
    if (at == list.cend())
        return changeOf(list, RecordChange::Kind::Unchanged, id);
    const qsizetype from = at - list.cbegin();
    removeRow(list, from);
    return changeOf(list, RecordChange::Kind::Removed, id, from);
}

} // namespace

// A record list: its place in the provider, its service calls and failure texts. A list
// with `find` and `date` is newest first and only the changed row is read back; any other is
// reloaded whole after a change.
template <class Record, class Service> struct AppProvider::RecordList {
    QList<Record> AppProvider::*list;
    Service AppProvider::*service;
    QList<Record> (Service::*loadAll)();
    void (Service::*add)(const Record&);
    void (Service::*update)(const Record&); // null where rows never change
    void (Service::*remove)(const QString&);
    std::optional<Record> (Service::*find)(const QString&) = nullptr;
    // Every stored row of one date in list order; with it a batch reads back only its dates.
    QList<Record> (Service::*loadAt)(const QDateTime&) = nullptr;
    QDateTime Record::*date = nullptr;
    // The rows of one date load newest first ("date DESC, rowid DESC" in the repository), so
    // a new row goes before the others of its date; false: in the order they were stored
    // ("date DESC, rowid": a sale's lines, appointments of one moment), a new row after them.
    bool newestFirstInDate = false;
    const char* addText;
    const char* updateText;
    const char* deleteText;
    // For the load's notice: what one record is called, and the list when it cannot be read.
    const char* recordName;
    const char* listName;
    const char* loadText = "Error loading list: ";
    // A failed read is the database's failure, passed on after the load (a restore keeps its
    // data only when the database could be read): read last, on the program's connection.
    bool loadFailurePassedOn = false;
};

template <class Settings> struct AppProvider::FormList {
    SettingsList list;
    Settings AppProvider::*settings;
    Settings (FormSettingsService::*load)();
    void (FormSettingsService::*store)(const Settings&);
    FormTemplateTexts (*templates)(); // of the page that fills the form's fields
    const char* addText;
    const char* updateText;
    const char* removeText;
};

struct AppProvider::Lists {
    static constexpr RecordList<Device, DeviceService> devices{
        .list = &AppProvider::m_devices,
        .service = &AppProvider::m_deviceService,
        .loadAll = &DeviceService::getAllDevices,
        .add = &DeviceService::addDevice,
        .update = &DeviceService::updateDevice,
        .remove = &DeviceService::deleteDevice,
        .find = &DeviceService::getDeviceById,
        .date = &Device::date,
        .newestFirstInDate = true,
        .addText = "Error adding device: ",
        .updateText = "Error updating device: ",
        .deleteText = "Error deleting device: ",
        .recordName = "servis kaydı",
        .listName = "Servis kayıtları"};
    static constexpr RecordList<Appointment, AppointmentService> appointments{
        .list = &AppProvider::m_appointments,
        .service = &AppProvider::m_appointmentService,
        .loadAll = &AppointmentService::getAllAppointments,
        .add = &AppointmentService::addAppointment,
        .update = &AppointmentService::updateAppointment,
        .remove = &AppointmentService::deleteAppointment,
        .find = &AppointmentService::getAppointmentById,
        .loadAt = &AppointmentService::getAppointmentsAt,
        .date = &Appointment::appointmentDate,
        .addText = "Error adding appointment: ",
        .updateText = "Error updating appointment: ",
        .deleteText = "Error deleting appointment: ",
        .recordName = "randevu",
        .listName = "Randevular"};
    static constexpr RecordList<Quote, QuoteService> quotes{.list = &AppProvider::m_quotes,
                                                            .service = &AppProvider::m_quoteService,
                                                            .loadAll = &QuoteService::getAllQuotes,
                                                            .add = &QuoteService::addQuote,
                                                            .update = &QuoteService::updateQuote,
                                                            .remove = &QuoteService::deleteQuote,
                                                            .find = &QuoteService::getQuoteById,
                                                            .date = &Quote::quoteDate,
                                                            .newestFirstInDate = true,
                                                            .addText = "Error adding quote: ",
                                                            .updateText = "Error updating quote: ",
                                                            .deleteText = "Error deleting quote: ",
                                                            .recordName = "teklif",
                                                            .listName = "Teklifler"};
    static constexpr RecordList<Expense, ExpenseService> expenses{
        .list = &AppProvider::m_expenses,
        .service = &AppProvider::m_expenseService,
        .loadAll = &ExpenseService::getAllExpenses,
        .add = &ExpenseService::addExpense,
        .update = &ExpenseService::updateExpense,
        .remove = &ExpenseService::deleteExpense,
        .find = &ExpenseService::getExpenseById,
        .date = &Expense::date,
        .newestFirstInDate = true,
        .addText = "Error adding expense: ",
        .updateText = "Error updating expense: ",
        .deleteText = "Error deleting expense: ",
        .recordName = "gider",
        .listName = "Giderler"};
    static constexpr RecordList<DeviceTransaction, DeviceTransactionService> deviceTransactions{
        .list = &AppProvider::m_deviceTransactions,
        .service = &AppProvider::m_deviceTransactionService,
        .loadAll = &DeviceTransactionService::getAllTransactions,
        .add = &DeviceTransactionService::addTransaction,
        .update = &DeviceTransactionService::updateTransaction,
        .remove = &DeviceTransactionService::deleteTransaction,
        .find = &DeviceTransactionService::getTransactionById,
        .date = &DeviceTransaction::date,
        .newestFirstInDate = true,
        .addText = "Error adding device transaction: ",
        .updateText = "Error updating device transaction: ",
        .deleteText = "Error deleting device transaction: ",
        .recordName = "alım-satım kaydı",
        .listName = "Alım-satım kayıtları"};
    static constexpr RecordList<SalesTransaction, SalesTransactionService> salesTransactions{
        .list = &AppProvider::m_salesTransactions,
        .service = &AppProvider::m_salesTransactionService,
        .loadAll = &SalesTransactionService::getAllTransactions,
        .add = &SalesTransactionService::addTransaction,
        .update = nullptr,
        .remove = &SalesTransactionService::deleteTransaction,
        .find = &SalesTransactionService::getTransactionById,
        .loadAt = &SalesTransactionService::getTransactionsAt,
        .date = &SalesTransaction::date,
        .addText = "Error adding sales transaction: ",
        .updateText = nullptr,
        .deleteText = "Error deleting sales transaction: ",
        .recordName = "satış satırı",
        .listName = "Satış kayıtları"};
    // In name order: reloaded whole.
    static constexpr RecordList<Product, ProductService> products{
        .list = &AppProvider::m_products,
        .service = &AppProvider::m_productService,
        .loadAll = &ProductService::getAllProducts,
        .add = &ProductService::addProduct,
        .update = &ProductService::updateProduct,
        .remove = &ProductService::deleteProduct,
        .addText = "Error adding product: ",
        .updateText = "Error updating product: ",
        .deleteText = "Error deleting product: ",
        .recordName = "ürün",
        .listName = "Ürünler"};
    static constexpr RecordList<Personnel, PersonnelService> personnel{
        .list = &AppProvider::m_personnel,
        .service = &AppProvider::m_personnelService,
        .loadAll = &PersonnelService::getAllPersonnel,
        .add = &PersonnelService::addPersonnel,
        .update = &PersonnelService::updatePersonnel,
        .remove = &PersonnelService::deletePersonnel,
        .addText = "Error adding personnel: ",
        .updateText = "Error updating personnel: ",
        .deleteText = "Error deleting personnel: ",
        .recordName = "personel kaydı",
        .listName = "Personel listesi",
        .loadText = "Error loading personnel: ",
        .loadFailurePassedOn = true};
    // Every record list, in the order the load tells of them; a new list joins here.
    static constexpr std::tuple records{&devices,  &appointments,       &expenses,
                                        &products, &deviceTransactions, &salesTransactions,
                                        &quotes,   &personnel};

    static constexpr FormList<ServiceFormSettings> serviceForm{
        .list = SettingsList::ServiceForm,
        .settings = &AppProvider::m_serviceFormSettings,
        .load = &FormSettingsService::getServiceFormSettings,
        .store = &FormSettingsService::updateServiceFormSettings,
        .templates = &serviceFormTemplateTexts,
        .addText = "Error adding service form field: ",
        .updateText = "Error updating service form field: ",
        .removeText = "Error removing service form field: "};
    static constexpr FormList<AppointmentFormSettings> appointmentForm{
        .list = SettingsList::AppointmentForm,
        .settings = &AppProvider::m_appointmentFormSettings,
        .load = &FormSettingsService::getAppointmentFormSettings,
        .store = &FormSettingsService::updateAppointmentFormSettings,
        .templates = &appointmentFormTemplateTexts,
        .addText = "Error adding appointment form field: ",
        .updateText = "Error updating appointment form field: ",
        .removeText = "Error removing appointment form field: "};
    static constexpr FormList<QuoteFormSettings> quoteForm{
        .list = SettingsList::QuoteForm,
        .settings = &AppProvider::m_quoteFormSettings,
        .load = &FormSettingsService::getQuoteFormSettings,
        .store = &FormSettingsService::updateQuoteFormSettings,
        .templates = &quoteFormTemplateTexts,
        .addText = "Error adding quote form field: ",
        .updateText = "Error updating quote form field: ",
        .removeText = "Error removing quote form field: "};
    static constexpr FormList<DeviceTransactionFormSettings> deviceTransactionForm{
        .list = SettingsList::DeviceTransactionForm,
        .settings = &AppProvider::m_deviceTransactionFormSettings,
        .load = &FormSettingsService::getDeviceTransactionFormSettings,
        .store = &FormSettingsService::updateDeviceTransactionFormSettings,
        .templates = &deviceTransactionFormTemplateTexts,
        .addText = "Error adding device transaction form field: ",
        .updateText = "Error updating device transaction form field: ",
        .removeText = "Error removing device transaction form field: "};
};

void AppProvider::loadAllDataOrThrow() {
    // Every read runs whatever another one met. The record lists are read at once on worker
    // threads, each list into its own member; their log lines still come in this order.
    std::vector<ListRead> reads;
    reads.reserve(std::tuple_size_v<decltype(Lists::records)>); // `read` below stays put
    std::vector<std::function<void()>> parallel, last;
    std::exception_ptr databaseFailure;
    const auto queue = [&](const auto& list) {
        ListRead& read = reads.emplace_back(ListRead{.held = &(this->*list.list),
                                                     .recordName = list.recordName,
                                                     .listName = list.listName,
                                                     .unread = {}});
        (list.loadFailurePassedOn ? last : parallel)
            .push_back([this, &list, &read, &databaseFailure] {
                readList(
                    this->*list.list, read.unread,
                    [&] { return ((this->*list.service).*list.loadAll)(); }, list.loadText,
                    list.loadFailurePassedOn ? &databaseFailure : nullptr);
            });
    };
    std::apply([&](const auto*... lists) { (queue(*lists), ...); }, Lists::records);
    runReadsInParallel(AppDatabase::instance(), parallel);
    for (const auto& read : last)
        read();
    // Saves put new jobs at the front: room there spares the first one a move of the list.
    m_devices = withFrontRoom(std::move(m_devices));
    loadCompanyInfo(&databaseFailure);
    UnreadRows sectorUnread;
    {
        const UnreadRowsReport report;
        m_sectorSettings = m_sectorSettingsService.getSectorSettings();
        sectorUnread = report.rows();
    }
    loadForms(&databaseFailure);
    UnreadRows categoriesUnread;
    {
        const UnreadRowsReport report;
        loadProductCategories(&databaseFailure);
        categoriesUnread = report.rows();
    }
    // Staff names are taken over only into a staff list that was read.
    if (std::none_of(reads.cbegin(), reads.cend(), [this](const ListRead& r) {
            return r.held == &m_personnel && r.unread.failed;
        }))
        migratePersonnelIfNeeded();
    m_loadNotice = loadNoticeText(reads, m_settingsReadFailures, categoriesUnread, sectorUnread);
    ++m_loadCount;
    emit changed();
    // A restore keeps its data only when the database itself could be read.
    if (databaseFailure)
        std::rethrow_exception(databaseFailure);
}

template <class R, class S> RecordChange AppProvider::reloadRecords(const RecordList<R, S>& list) {
    this->*list.list = ((this->*list.service).*list.loadAll)();
    return changeOf(this->*list.list, RecordChange::Kind::Reloaded, QString());
}

template <class R, class S>
void AppProvider::refreshWritten(const RecordList<R, S>& list, const Batch::WrittenRows& written) {
    if (!written.touched)
        return;
    S& service = this->*list.service;
    spliceDates(
        this->*list.list, written.changedIds, written.dates,
        [&](const QDateTime& date) { return (service.*list.loadAt)(date); },
        [&] { return (service.*list.loadAll)(); },
        [&](const R& r) { return (r.*list.date).toMSecsSinceEpoch(); });
}

// Products list in name order, equal names in table order, which an update keeps: a product
// updated under the same name keeps its place and is read back alone. A renamed or missing
// one, or a read that fails, loads the list whole.
void AppProvider::refreshUpdatedProducts(const QStringList& ids) {
    for (const QString& id : ids) {
        const auto at = std::find_if(m_products.cbegin(), m_products.cend(),
                                     [&](const Product& p) { return p.id == id; });
        std::optional<Product> stored;
        try {
            stored = m_productService.getProductById(id);
        } catch (...) {
        }
        if (at == m_products.cend() || !stored || stored->name != at->name) {
            reloadRecords(Lists::products);
            return;
        }
        m_products[at - m_products.cbegin()] = std::move(*stored);
    }
}

template <class R, class S>
RecordChange AppProvider::refreshRecord(const RecordList<R, S>& list, const QString& id,
                                        bool sameRow) {
    if (!list.find || !list.date)
        return reloadRecords(list);
    S& service = this->*list.service;
    return refreshRow(
        this->*list.list, id, sameRow, list.newestFirstInDate,
        [&](const QString& i) { return (service.*list.find)(i); },
        [&] { return (service.*list.loadAll)(); },
        [&](const R& r) { return (r.*list.date).toMSecsSinceEpoch(); });
}

// The id is taken first: the record given may be a row of the list the refresh changes.
template <class R, class S>
void AppProvider::addRecord(const RecordList<R, S>& list, const R& record) {
    const QString id = record.id;
    run(
        list.addText,
        [&] {
            ((this->*list.service).*list.add)(record);
            m_fileService.settle(storedFilesOf(record));
        },
        [&] { return refreshRecord(list, id, false); });
}

template <class R, class S>
void AppProvider::updateRecord(const RecordList<R, S>& list, const R& record) {
    const QString id = record.id;
    run(
        list.updateText,
        [&] {
            ((this->*list.service).*list.update)(record);
            m_fileService.settle(storedFilesOf(record));
        },
        [&] { return refreshRecord(list, id, true); });
}

template <class R, class S>
void AppProvider::deleteRecord(const RecordList<R, S>& list, const QString& givenId) {
    const QString id = givenId;
    S& service = this->*list.service;
    run(
        list.deleteText, [&] { (service.*list.remove)(id); },
        [&]() -> RecordChange {
            if (list.find)
                return dropRow(this->*list.list, id, [&] { return (service.*list.loadAll)(); });
            return reloadRecords(list);
        });
}

void AppProvider::addDevice(const Device& device) {
    addRecord(Lists::devices, device);
}
void AppProvider::updateDevice(const Device& device) {
    updateRecord(Lists::devices, device);
}
void AppProvider::deleteDevice(const QString& id) {
    deleteRecord(Lists::devices, id);
}

void AppProvider::addAppointment(const Appointment& appointment) {
    addRecord(Lists::appointments, appointment);
}
void AppProvider::updateAppointment(const Appointment& appointment) {
    updateRecord(Lists::appointments, appointment);
}
void AppProvider::deleteAppointment(const QString& id) {
    deleteRecord(Lists::appointments, id);
}

void AppProvider::addQuote(const Quote& quote) {
    addRecord(Lists::quotes, quote);
}
void AppProvider::updateQuote(const Quote& quote) {
    updateRecord(Lists::quotes, quote);
}
void AppProvider::deleteQuote(const QString& id) {
    deleteRecord(Lists::quotes, id);
}

void AppProvider::addProduct(const Product& product) {
    addRecord(Lists::products, product);
}
void AppProvider::updateProduct(const Product& product) {
    updateRecord(Lists::products, product);
}
void AppProvider::deleteProduct(const QString& id) {
    deleteRecord(Lists::products, id);
}
std::optional<Product> AppProvider::productWithBarcode(const QString& barcode,
                                                       const QString& exceptId) {
    return guardedStore("Error looking up a barcode: ",
                        [&] { return m_productService.productWithBarcode(barcode, exceptId); });
}

void AppProvider::addExpense(const Expense& expense) {
    addRecord(Lists::expenses, expense);
}
void AppProvider::updateExpense(const Expense& expense) {
    updateRecord(Lists::expenses, expense);
}
void AppProvider::deleteExpense(const QString& id) {
    deleteRecord(Lists::expenses, id);
}

void AppProvider::addSalesTransaction(const SalesTransaction& transaction) {
    addRecord(Lists::salesTransactions, transaction);
}
void AppProvider::deleteSalesTransaction(const QString& id) {
    deleteRecord(Lists::salesTransactions, id);
}

void AppProvider::addDeviceTransaction(const DeviceTransaction& transaction) {
    addRecord(Lists::deviceTransactions, transaction);
}
void AppProvider::updateDeviceTransaction(const DeviceTransaction& transaction) {
    updateRecord(Lists::deviceTransactions, transaction);
}
void AppProvider::deleteDeviceTransaction(const QString& id) {
    deleteRecord(Lists::deviceTransactions, id);
}

void AppProvider::addPersonnel(const Personnel& person) {
    addRecord(Lists::personnel, person);
}
void AppProvider::updatePersonnel(const Personnel& person) {
    updateRecord(Lists::personnel, person);
}
void AppProvider::deletePersonnel(const QString& id) {
    deleteRecord(Lists::personnel, id);
}

// Several writes in one transaction ------------------------------------------------------

void AppProvider::recordSale(const QList<Product>& stockUpdates,
                             const QList<SalesTransaction>& lines) {
    runInTransaction("Error completing sale: ", [&](Batch& batch) {
        for (const Product& product : stockUpdates)
            batch.updateProduct(product);
        for (const SalesTransaction& line : lines)
            batch.addSalesTransaction(line);
    });
}

void AppProvider::deleteSale(const QStringList& lineIds) {
    runInTransaction("Error deleting sale: ", [&](Batch& batch) {
        for (const QString& id : lineIds)
            batch.deleteSalesTransaction(id);
    });
}

template <class F> void AppProvider::Batch::write(bool& touched, F&& f) {
    std::forward<F>(f)();
    touched = true;
}

void AppProvider::Batch::keepUnused(const std::optional<QString>& file) {
    if (file)
        m_unusedFiles << *file;
}

void AppProvider::Batch::addProduct(const Product& product) {
    write(m_products, [&] { m_provider.m_productService.addProduct(product); });
    m_productsAddedOrDeleted = true;
    m_storedFiles << storedFilesOf(product);
}
void AppProvider::Batch::updateProduct(const Product& product) {
    write(m_products, [&] { keepUnused(m_provider.m_productService.updateProductRow(product)); });
    m_updatedProducts << product.id;
    m_storedFiles << storedFilesOf(product);
}
void AppProvider::Batch::deleteProduct(const QString& id) {
    write(m_products, [&] { keepUnused(m_provider.m_productService.deleteProductRow(id)); });
    m_productsAddedOrDeleted = true;
}

void AppProvider::Batch::addSalesTransaction(const SalesTransaction& transaction) {
    write(m_salesTransactions.touched,
          [&] { m_provider.m_salesTransactionService.addTransaction(transaction); });
    m_salesTransactions.dates.insert(transaction.date.toMSecsSinceEpoch());
}
void AppProvider::Batch::deleteSalesTransaction(const QString& id) {
    write(m_salesTransactions.touched,
          [&] { m_provider.m_salesTransactionService.deleteTransaction(id); });
    m_salesTransactions.changedIds.insert(id);
}

void AppProvider::Batch::addAppointment(const Appointment& appointment) {
    write(m_appointments.touched,
          [&] { m_provider.m_appointmentService.addAppointment(appointment); });
    m_appointments.dates.insert(appointment.appointmentDate.toMSecsSinceEpoch());
}
void AppProvider::Batch::updateAppointment(const Appointment& appointment) {
    write(m_appointments.touched,
          [&] { m_provider.m_appointmentService.updateAppointment(appointment); });
    m_appointments.changedIds.insert(appointment.id);
    m_appointments.dates.insert(appointment.appointmentDate.toMSecsSinceEpoch());
}
void AppProvider::Batch::deleteAppointment(const QString& id) {
    write(m_appointments.touched, [&] { m_provider.m_appointmentService.deleteAppointment(id); });
    m_appointments.changedIds.insert(id);
}

void AppProvider::runInTransaction(const char* failureText,
                                   const std::function<void(Batch&)>& stores) {
    Batch batch(*this);
    try {
        storeBatch(failureText, stores, batch);
    } catch (...) {
        // Rolled back: the rows name the photos they freed again, which stay (and are no
        // longer listed as freeable).
        for (const QString& path : std::as_const(batch.m_unusedFiles))
            m_fileService.deleteFile(path);
        throw;
    }
}

void AppProvider::storeBatch(const char* failureText, const std::function<void(Batch&)>& stores,
                             Batch& batch) {
    guardedStore(failureText, [&] {
        {
            TransactionScope transaction(AppDatabase::instance().database());
            m_inTransaction = true;
            try {
                stores(batch);
            } catch (...) {
                m_inTransaction = false;
                throw;
            }
            m_inTransaction = false;
            transaction.commit();
        }
        if (batch.m_productsAddedOrDeleted)
            reloadRecords(Lists::products);
        else if (batch.m_products)
            refreshUpdatedProducts(batch.m_updatedProducts);
        refreshWritten(Lists::salesTransactions, batch.m_salesTransactions);
        refreshWritten(Lists::appointments, batch.m_appointments);
        m_fileService.settle(batch.m_storedFiles);
        for (const QString& path : std::as_const(batch.m_unusedFiles))
            m_fileService.deleteFile(path);
        batch.m_unusedFiles.clear();
        emit changed();
    });
}

// Stored files ----------------------------------------------------------------------------

QString AppProvider::saveImageFile(const QString& sourcePath,
                                   const std::optional<QString>& fileName) {
    return guardedStore("Error saving image: ",
                        [&] { return m_fileService.saveImage(sourcePath, fileName); });
}

QString AppProvider::saveCompanyLogoFile(const QString& sourcePath) {
    return guardedStore("Error saving company logo: ",
                        [&] { return m_fileService.saveCompanyLogo(sourcePath); });
}

QString AppProvider::saveStoredFile(const QString& sourcePath) {
    return guardedStore("Error saving file: ", [&] { return m_fileService.saveFile(sourcePath); });
}

void AppProvider::deleteStoredFile(const QString& path) {
    guardedStore("Error deleting file: ", [&] { m_fileService.deleteFile(path); });
}

void AppProvider::discardUnsavedFile(const QString& path) {
    // Forms call it as they close, from destructors too.
    try {
        m_fileService.discardUnsaved(path);
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error discarding an unsaved copy: ") + errorText(e));
    } catch (...) {
    }
}

std::optional<QString> AppProvider::openStoredFile(const QString& path) {
    std::optional<QString> refusal =
        guardedStore("Error opening file: ", [&] { return m_fileService.openStoredFile(path); });
    if (refusal)
        logLine(QStringLiteral("Stored file not opened: ") + path);
    return refusal;
}

// Settings --------------------------------------------------------------------------------

template <class Settings>
void AppProvider::loadForm(const FormList<Settings>& form, std::exception_ptr* databaseFailure) {
    const QString failureText = QStringLiteral("Error loading form settings (%1): ")
                                    .arg(QString::fromLatin1(Settings::formType));
    const QByteArray text = failureText.toUtf8();
    readSettings(
        form.list, this->*form.settings, text.constData(),
        [&] { return (m_formSettingsService.*form.load)(); }, databaseFailure);
}

void AppProvider::loadForms(std::exception_ptr* databaseFailure) {
    loadForm(Lists::serviceForm, databaseFailure);
    loadForm(Lists::appointmentForm, databaseFailure);
    try {
        m_formSettingsService.getProductFormSettings(); // read and not kept
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error loading form settings (product): ") + errorText(e));
        if (databaseFailure && !*databaseFailure && !dynamic_cast<const BadValue*>(&e))
            *databaseFailure = std::current_exception();
    }
    loadForm(Lists::deviceTransactionForm, databaseFailure);
    loadForm(Lists::quoteForm, databaseFailure);
}

void AppProvider::requireRead(SettingsList list) {
    const std::optional<QString> failure = m_settingsReadFailures[std::size_t(list)];
    if (!failure)
        return;
    switch (list) {
    case SettingsList::CompanyInfo:
        loadCompanyInfo();
        break;
    case SettingsList::ServiceForm:
        loadForm(Lists::serviceForm);
        break;
    case SettingsList::AppointmentForm:
        loadForm(Lists::appointmentForm);
        break;
    case SettingsList::QuoteForm:
        loadForm(Lists::quoteForm);
        break;
    case SettingsList::DeviceTransactionForm:
        loadForm(Lists::deviceTransactionForm);
        break;
    case SettingsList::ProductCategories:
        loadProductCategories();
        break;
    }
    // The page showed what was not the stored list: this write goes nowhere, and a list that
    // can be read now is shown for the next one.
    if (!m_settingsReadFailures[std::size_t(list)])
        emit changed();
    throw AppError(*failure);
}

void AppProvider::updateCompanyInfo(const CompanyInfo& info) {
    run(
        "Error updating company info: ",
        [&] {
            requireRead(SettingsList::CompanyInfo);
            m_companyInfoService.updateCompanyInfo(info);
            if (info.logo)
                m_fileService.settle({*info.logo});
        },
        [&] { loadCompanyInfo(); });
}

void AppProvider::updateStoredCompanyInfo(
    const std::function<CompanyInfo(const CompanyInfo& stored)>& change) {
    const CompanyInfo stored = guardedStore("Error updating company info: ", [&] {
        requireRead(SettingsList::CompanyInfo);
        return m_companyInfoService.readCompanyInfo();
    });
    // Outside the guard: change may copy a file, whose failure that operation logs itself.
    updateCompanyInfo(change(stored));
}

void AppProvider::updateKdvRate(double rate) {
    // The rate goes into the row as it is stored now: the state's copy holds defaults when the
    // row could not be read, and writing those back would replace the company's details. An
    // unreadable row refuses the change.
    run(
        "Error updating KDV rate: ",
        [&] {
            // A sale would store rate / 100 of its amount: infinity for 1e308.
            if (!(rate >= 0 && rate <= 100))
                throw AppError(QStringLiteral("KDV oranı 0 ile 100 arasında olmalı"));
            requireRead(SettingsList::CompanyInfo);
            m_companyInfoService.updateCompanyInfo(
                m_companyInfoService.readCompanyInfo().copyWith({.kdvRate = rate}));
        },
        [&] { loadCompanyInfo(); });
}

template <class Settings>
void AppProvider::storeFormField(const FormList<Settings>& form, const char* failureText,
                                 const FormFieldDefinition& field) {
    Settings& settings = this->*form.settings;
    run(
        failureText,
        [&] {
            requireRead(form.list);
            // A renamed field's token goes along into the page's stored templates, in the
            // same transaction: both change or neither.
            TransactionScope transaction(AppDatabase::instance().database());
            (m_formSettingsService.*form.store)(settings.addOrUpdateField(field));
            const QList<TemplateText> texts =
                textsFollowingRename(form.templates(), settings.fields, field,
                                     [this](const QString& type, const QString& key) {
                                         return m_templateService.getTemplate(type, key);
                                     });
            if (!texts.isEmpty())
                m_templateService.setTemplates(texts);
            transaction.commit();
        },
        [&] { loadForm(form); });
}

template <class Settings>
void AppProvider::removeFormField(const FormList<Settings>& form, const QString& fieldId) {
    Settings& settings = this->*form.settings;
    run(
        form.removeText,
        [&] {
            requireRead(form.list);
            (m_formSettingsService.*form.store)(settings.removeField(fieldId));
        },
        [&] { loadForm(form); });
}

void AppProvider::addServiceFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::serviceForm, Lists::serviceForm.addText, field);
}
void AppProvider::updateServiceFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::serviceForm, Lists::serviceForm.updateText, field);
}
void AppProvider::removeServiceFormField(const QString& fieldId) {
    removeFormField(Lists::serviceForm, fieldId);
}

void AppProvider::addAppointmentFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::appointmentForm, Lists::appointmentForm.addText, field);
}
void AppProvider::updateAppointmentFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::appointmentForm, Lists::appointmentForm.updateText, field);
}
void AppProvider::removeAppointmentFormField(const QString& fieldId) {
    removeFormField(Lists::appointmentForm, fieldId);
}

void AppProvider::addQuoteFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::quoteForm, Lists::quoteForm.addText, field);
}
void AppProvider::updateQuoteFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::quoteForm, Lists::quoteForm.updateText, field);
}
void AppProvider::removeQuoteFormField(const QString& fieldId) {
    removeFormField(Lists::quoteForm, fieldId);
}

void AppProvider::addDeviceTransactionFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::deviceTransactionForm, Lists::deviceTransactionForm.addText, field);
}
void AppProvider::updateDeviceTransactionFormField(const FormFieldDefinition& field) {
    storeFormField(Lists::deviceTransactionForm, Lists::deviceTransactionForm.updateText, field);
}
void AppProvider::removeDeviceTransactionFormField(const QString& fieldId) {
    removeFormField(Lists::deviceTransactionForm, fieldId);
}

void AppProvider::addProductCategory(const QString& name) {
    run(
        "Error adding product category: ",
        [&] {
            requireRead(SettingsList::ProductCategories);
            m_productCategoryService.addCategory(name);
        },
        [&] { loadProductCategories(); });
}

void AppProvider::removeProductCategory(const QString& name) {
    run(
        "Error removing product category: ",
        [&] {
            requireRead(SettingsList::ProductCategories);
            m_productCategoryService.removeCategory(name);
        },
        [&] { loadProductCategories(); });
}

void AppProvider::setReceiptTemplate(const QString& templateKey, const QString& content) {
    run(
        "Error setting receipt template: ",
        [&] { m_templateService.setTemplate(QStringLiteral("receipt"), templateKey, content); },
        [] {});
}

void AppProvider::setWhatsappTemplate(const QString& templateKey, const QString& content) {
    run(
        "Error setting whatsapp template: ",
        [&] { m_templateService.setTemplate(QStringLiteral("whatsapp"), templateKey, content); },
        [] {});
}

void AppProvider::setTemplates(const QList<TemplateText>& texts) {
    run(
        "Error setting templates: ", [&] { m_templateService.setTemplates(texts); }, [] {});
}

std::optional<QString> AppProvider::getReceiptTemplate(const QString& templateKey) {
    if (!m_isDatabaseReady) {
        logLine(QStringLiteral("Database not ready yet"));
        return std::nullopt;
    }
    return m_templateService.getTemplate(QStringLiteral("receipt"), templateKey);
}

std::optional<QString> AppProvider::getWhatsappTemplate(const QString& templateKey) {
    if (!m_isDatabaseReady) {
        logLine(QStringLiteral("Database not ready yet"));
        return std::nullopt;
    }
    return m_templateService.getTemplate(QStringLiteral("whatsapp"), templateKey);
}

// Data ------------------------------------------------------------------------------------

QString AppProvider::createBackup(const QString& targetPath) {
    return m_backupService.createBackup(targetPath);
}

void AppProvider::restoreBackup(const QString& backupPath) {
    // The restored file is kept only when it opens and loads; otherwise the engine puts the
    // old database back and calls this again for it.
    m_backupService.restoreBackup(backupPath, [this] {
        try {
            AppDatabase::instance().database();
            loadAllDataOrThrow();
        } catch (const std::exception& e) {
            logLine(QStringLiteral("Error loading data: ") + errorText(e));
            throw;
        }
    });
}

void AppProvider::resetAllData() {
    try {
        m_backupService.resetFiles();
        m_devices.clear();
        m_appointments.clear();
        m_expenses.clear();
        m_products.clear();
        m_deviceTransactions.clear();
        m_salesTransactions.clear();
        m_quotes.clear();
        m_personnel.clear();
        m_companyInfo = CompanyInfo();
        m_sectorSettings = SectorSettings();
        m_productCategories.clear();
        resetFormSettings();
        m_settingsReadFailures = {};
        m_loadNotice.clear();
        ++m_loadCount;
        AppDatabase::instance().database();
        m_isDatabaseReady = true;
        emit changed();
        logLine(QStringLiteral("All data reset successfully"));
    } catch (const std::exception& e) {
        logLine(QStringLiteral("Error resetting data: ") + errorText(e));
        throw;
    }
}

} // namespace selvano
