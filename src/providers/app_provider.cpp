#include "providers/app_provider.h"

#include "database/app_database.h"
#include "utils/app_error.h"
#include "utils/log.h"

#include <QDateTime>
#include <QTimer>

namespace selvano {

namespace {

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
    _initializeFormSettings();
    QTimer::singleShot(0, this, [this] { _initializeData(); });
}

void AppProvider::_initializeFormSettings() {
    m_serviceFormSettings = ServiceFormSettings();
    m_appointmentFormSettings = AppointmentFormSettings();
    m_deviceTransactionFormSettings = DeviceTransactionFormSettings();
    m_quoteFormSettings = QuoteFormSettings();
}

void AppProvider::_initializeData() {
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

void AppProvider::loadAllDataOrThrow() {
    m_devices = m_deviceService.getAllDevices();
    m_appointments = m_appointmentService.getAllAppointments();
    m_expenses = m_expenseService.getAllExpenses();
    m_products = m_productService.getAllProducts();
    m_deviceTransactions = m_deviceTransactionService.getAllTransactions();
    m_salesTransactions = m_salesTransactionService.getAllTransactions();
    m_quotes = m_quoteService.getAllQuotes();
    m_personnel = m_personnelService.getAllPersonnel();
    m_companyInfo = m_companyInfoService.getCompanyInfo();
    m_sectorSettings = m_sectorSettingsService.getSectorSettings();
    m_serviceFormSettings = m_formSettingsService.getServiceFormSettings();
    m_appointmentFormSettings = m_formSettingsService.getAppointmentFormSettings();
    m_formSettingsService.getProductFormSettings(); // read and not kept
    m_deviceTransactionFormSettings = m_formSettingsService.getDeviceTransactionFormSettings();
    m_quoteFormSettings = m_formSettingsService.getQuoteFormSettings();
    m_productCategories = m_productCategoryService.getAllCategories();
    _migratePersonnelIfNeeded();
    emit changed();
}

void AppProvider::_migratePersonnelIfNeeded() {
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
}

template <class Store, class Reload>
void AppProvider::run(const char* failureText, Store&& store, Reload&& reload) {
    requireReady();
    try {
        store();
        reload();
        emit changed();
    } catch (const std::exception& e) {
        logLine(QString::fromUtf8(failureText) + errorText(e));
        throw;
    }
}

// Records ---------------------------------------------------------------------------------

#define SELVANO_RECORD_OPS(Name, Type, service, addCall, updateCall, removeCall, list, loadAll,   \
                           addText, updateText, deleteText)                                      \
    void AppProvider::add##Name(const Type& value) {                                              \
        run(addText, [&] { service.addCall(value); }, [&] { list = service.loadAll(); });            \
    }                                                                                             \
    void AppProvider::update##Name(const Type& value) {                                           \
        run(updateText, [&] { service.updateCall(value); }, [&] { list = service.loadAll(); });      \
    }                                                                                             \
    void AppProvider::delete##Name(const QString& id) {                                           \
        run(deleteText, [&] { service.removeCall(id); }, [&] { list = service.loadAll(); });         \
    }

SELVANO_RECORD_OPS(Device, Device, m_deviceService, addDevice, updateDevice, deleteDevice,
                   m_devices, getAllDevices, "Error adding device: ", "Error updating device: ",
                   "Error deleting device: ")
SELVANO_RECORD_OPS(Appointment, Appointment, m_appointmentService, addAppointment,
                   updateAppointment, deleteAppointment, m_appointments, getAllAppointments,
                   "Error adding appointment: ", "Error updating appointment: ",
                   "Error deleting appointment: ")
SELVANO_RECORD_OPS(Quote, Quote, m_quoteService, addQuote, updateQuote, deleteQuote, m_quotes,
                   getAllQuotes, "Error adding quote: ", "Error updating quote: ",
                   "Error deleting quote: ")
SELVANO_RECORD_OPS(Product, Product, m_productService, addProduct, updateProduct, deleteProduct,
                   m_products, getAllProducts, "Error adding product: ",
                   "Error updating product: ", "Error deleting product: ")
SELVANO_RECORD_OPS(Expense, Expense, m_expenseService, addExpense, updateExpense, deleteExpense,
                   m_expenses, getAllExpenses, "Error adding expense: ",
                   "Error updating expense: ", "Error deleting expense: ")
SELVANO_RECORD_OPS(DeviceTransaction, DeviceTransaction, m_deviceTransactionService,
                   addTransaction, updateTransaction, deleteTransaction, m_deviceTransactions,
                   getAllTransactions, "Error adding device transaction: ",
                   "Error updating device transaction: ", "Error deleting device transaction: ")
SELVANO_RECORD_OPS(Personnel, Personnel, m_personnelService, addPersonnel, updatePersonnel,
                   deletePersonnel, m_personnel, getAllPersonnel, "Error adding personnel: ",
                   "Error updating personnel: ", "Error deleting personnel: ")

#undef SELVANO_RECORD_OPS

void AppProvider::addSalesTransaction(const SalesTransaction& transaction) {
    run(
        "Error adding sales transaction: ",
        [&] { m_salesTransactionService.addTransaction(transaction); },
        [&] { m_salesTransactions = m_salesTransactionService.getAllTransactions(); });
}

void AppProvider::deleteSalesTransaction(const QString& id) {
    run(
        "Error deleting sales transaction: ",
        [&] { m_salesTransactionService.deleteTransaction(id); },
        [&] { m_salesTransactions = m_salesTransactionService.getAllTransactions(); });
}

// Settings --------------------------------------------------------------------------------

void AppProvider::updateCompanyInfo(const CompanyInfo& info) {
    run(
        "Error updating company info: ", [&] { m_companyInfoService.updateCompanyInfo(info); },
        [&] { m_companyInfo = m_companyInfoService.getCompanyInfo(); });
}

void AppProvider::updateKdvRate(double rate) {
    run(
        "Error updating KDV rate: ",
        [&] { m_companyInfoService.updateCompanyInfo(m_companyInfo.copyWith({.kdvRate = rate})); },
        [&] { m_companyInfo = m_companyInfoService.getCompanyInfo(); });
}

#define SELVANO_FORM_OPS(Form, member, Settings, updateCall, getCall, addText, updateText,       \
                         removeText)                                                             \
    void AppProvider::add##Form##FormField(const FormFieldDefinition& field) {                   \
        run(                                                                                     \
            addText,                                                                             \
            [&] { m_formSettingsService.updateCall(member.addOrUpdateField(field)); },           \
            [&] { member = m_formSettingsService.getCall(); });                                 \
    }                                                                                            \
    void AppProvider::update##Form##FormField(const FormFieldDefinition& field) {                \
        run(                                                                                     \
            updateText,                                                                          \
            [&] { m_formSettingsService.updateCall(member.addOrUpdateField(field)); },           \
            [&] { member = m_formSettingsService.getCall(); });                                 \
    }                                                                                            \
    void AppProvider::remove##Form##FormField(const QString& fieldId) {                          \
        run(                                                                                     \
            removeText, [&] { m_formSettingsService.updateCall(member.removeField(fieldId)); },  \
            [&] { member = m_formSettingsService.getCall(); });                                 \
    }

SELVANO_FORM_OPS(Service, m_serviceFormSettings, ServiceFormSettings, updateServiceFormSettings,
                 getServiceFormSettings, "Error adding service form field: ",
                 "Error updating service form field: ", "Error removing service form field: ")
SELVANO_FORM_OPS(Appointment, m_appointmentFormSettings, AppointmentFormSettings,
                 updateAppointmentFormSettings, getAppointmentFormSettings,
                 "Error adding appointment form field: ",
                 "Error updating appointment form field: ",
                 "Error removing appointment form field: ")
SELVANO_FORM_OPS(Quote, m_quoteFormSettings, QuoteFormSettings, updateQuoteFormSettings,
                 getQuoteFormSettings, "Error adding quote form field: ",
                 "Error updating quote form field: ", "Error removing quote form field: ")
SELVANO_FORM_OPS(DeviceTransaction, m_deviceTransactionFormSettings,
                 DeviceTransactionFormSettings, updateDeviceTransactionFormSettings,
                 getDeviceTransactionFormSettings, "Error adding device transaction form field: ",
                 "Error updating device transaction form field: ",
                 "Error removing device transaction form field: ")

#undef SELVANO_FORM_OPS

void AppProvider::addProductCategory(const QString& name) {
    run(
        "Error adding product category: ", [&] { m_productCategoryService.addCategory(name); },
        [&] { m_productCategories = m_productCategoryService.getAllCategories(); });
}

void AppProvider::removeProductCategory(const QString& name) {
    run(
        "Error removing product category: ",
        [&] { m_productCategoryService.removeCategory(name); },
        [&] { m_productCategories = m_productCategoryService.getAllCategories(); });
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
        _initializeFormSettings();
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
