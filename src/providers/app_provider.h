#pragma once

#include "models/appointment.h"
#include "models/company_info.h"
#include "models/device.h"
#include "models/device_transaction.h"
#include "models/expense.h"
#include "models/form_settings.h"
#include "models/personnel.h"
#include "models/product.h"
#include "models/quote.h"
#include "models/sales_transaction.h"
#include "models/sector_settings.h"
#include "providers/record_change.h"
#include "services/appointment_service.h"
#include "services/backup_service.h"
#include "services/company_info_service.h"
#include "services/device_service.h"
#include "services/device_transaction_service.h"
#include "services/expense_service.h"
#include "services/file_service.h"
#include "services/form_settings_service.h"
#include "services/personnel_service.h"
#include "services/product_category_service.h"
#include "services/product_service.h"
#include "services/quote_service.h"
#include "services/sales_transaction_service.h"
#include "services/sector_settings_service.h"
#include "services/template_service.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <set>

namespace selvano {

// The one application state. Pages read its lists and settings and change data only through
// its operations; each operation stores, reloads what it changed and emits changed() once.
// Operations run synchronously and throw on failure (after logging), so a page can tell a
// stored change from a failed one.
class AppProvider : public QObject {
    Q_OBJECT

public:
    // Starts loading once control returns to the event loop, so the main screen can show its
    // loading view first.
    explicit AppProvider(QObject* parent = nullptr);

    const QList<Device>& devices() const { return m_devices; }
    const QList<Appointment>& appointments() const { return m_appointments; }
    const QList<Expense>& expenses() const { return m_expenses; }
    const QList<Product>& products() const { return m_products; }
    const QList<DeviceTransaction>& deviceTransactions() const { return m_deviceTransactions; }
    const QList<SalesTransaction>& salesTransactions() const { return m_salesTransactions; }
    const QList<Quote>& quotes() const { return m_quotes; }
    const QList<Personnel>& personnel() const { return m_personnel; }
    const CompanyInfo& companyInfo() const { return m_companyInfo; }
    const SectorSettings& sectorSettings() const { return m_sectorSettings; }
    const ServiceFormSettings& serviceFormSettings() const { return m_serviceFormSettings; }
    const AppointmentFormSettings& appointmentFormSettings() const {
        return m_appointmentFormSettings;
    }
    const DeviceTransactionFormSettings& deviceTransactionFormSettings() const {
        return m_deviceTransactionFormSettings;
    }
    const QuoteFormSettings& quoteFormSettings() const { return m_quoteFormSettings; }
    const QStringList& productCategories() const { return m_productCategories; }
    bool isLoading() const { return m_isLoading; }
    bool isDatabaseReady() const { return m_isDatabaseReady; }

    // The settings the pages change, each written whole or by name.
    enum class SettingsList {
        CompanyInfo,
        ServiceForm,
        AppointmentForm,
        QuoteForm,
        DeviceTransactionForm,
        ProductCategories
    };
    // Why the list could not be read at its last read ("Hizmet formu alanları okunamadı"), or
    // none when it was read. A list that was not read is never written: its writes are
    // refused with this text, and each refusal reads it again (a list that can be read now is
    // shown, and the next write goes through).
    std::optional<QString> settingsReadFailure(SettingsList list) const;
    // What the last full load could not read, for the user (empty when it read everything):
    // how many records of which kind it left out or read with defaults, and the lists it could
    // not read at all. loadCount() tells one load from the next.
    const QString& loadNotice() const { return m_loadNotice; }
    int loadCount() const { return m_loadCount; }

    // Records.
    void addDevice(const Device& device);
    void updateDevice(const Device& device);
    void deleteDevice(const QString& id);
    void addAppointment(const Appointment& appointment);
    void updateAppointment(const Appointment& appointment);
    void deleteAppointment(const QString& id);
    void addQuote(const Quote& quote);
    void updateQuote(const Quote& quote);
    void deleteQuote(const QString& id);
    void addProduct(const Product& product);
    void updateProduct(const Product& product);
    void deleteProduct(const QString& id);
    // The product (other than exceptId) whose barcode a scan of this one would also find, none
    // when exceptId has that code already; the product operations refuse such a barcode
    // (ProductService::barcodeTakenText).
    std::optional<Product> productWithBarcode(const QString& barcode, const QString& exceptId = {});
    void addExpense(const Expense& expense);
    void updateExpense(const Expense& expense);
    void deleteExpense(const QString& id);
    void addSalesTransaction(const SalesTransaction& transaction);
    void deleteSalesTransaction(const QString& id);
    void addDeviceTransaction(const DeviceTransaction& transaction);
    void updateDeviceTransaction(const DeviceTransaction& transaction);
    void deleteDeviceTransaction(const QString& id);
    void addPersonnel(const Personnel& person);
    void updatePersonnel(const Personnel& person);
    void deletePersonnel(const QString& id);

    // The writes that one runInTransaction call keeps or drops together, valid only inside its
    // stores. Each goes straight to its table; the lists stay as they are until the commit.
    class Batch {
    public:
        void addProduct(const Product& product);
        void updateProduct(const Product& product);
        void deleteProduct(const QString& id);
        void addSalesTransaction(const SalesTransaction& transaction);
        void deleteSalesTransaction(const QString& id);
        void addAppointment(const Appointment& appointment);
        void updateAppointment(const Appointment& appointment);
        void deleteAppointment(const QString& id);

    private:
        friend class AppProvider;
        // The rows a batch wrote to a date-ordered list: after the commit only these, and
        // the other rows of the dates they were written with, are read back.
        struct WrittenRows {
            bool touched = false;
            QSet<QString> changedIds; // updated or deleted: they leave their old places
            std::set<qint64> dates;   // of the rows added or updated, in milliseconds
        };

        explicit Batch(AppProvider& provider) : m_provider(provider) {}
        // Runs one write and marks the list it touched for the reload after the commit.
        template <class F> void write(bool& touched, F&& f);
        void keepUnused(const std::optional<QString>& file);

        AppProvider& m_provider;
        bool m_products = false;
        bool m_productsAddedOrDeleted = false;
        QStringList m_updatedProducts;
        WrittenRows m_salesTransactions;
        WrittenRows m_appointments;
        QStringList m_unusedFiles; // product photos no stored row uses once committed
        QStringList m_storedFiles; // the photos the written rows name
    };
    // Runs every write of `stores` in one transaction. Committed: the products a write
    // updated, the sale lines and appointments it wrote are read back into their places (the
    // lists as a full load gives them; an added, deleted or renamed product reloads the
    // products whole), the photos the writes freed are deleted and changed() is emitted once.
    // Any failure (a write, the caller's own code, the commit) rolls everything back: the
    // database and the lists stay as they were, nothing is notified, the failure is logged
    // after failureText and passed on. While `stores` runs, every other operation (a nested
    // runInTransaction too) is refused.
    void runInTransaction(const char* failureText, const std::function<void(Batch&)>& stores);
    // A completed sale: every product's new stock and every sale line in one transaction, so
    // either the whole sale is stored or nothing is ("Error completing sale: ").
    void recordSale(const QList<Product>& stockUpdates, const QList<SalesTransaction>& lines);
    // A sale of the history: every one of its lines deleted in one transaction, so a failure
    // leaves the whole sale in place ("Error deleting sale: "). Stocks are not touched.
    void deleteSale(const QStringList& lineIds);

    // Stored files (the files folder of the data folder). Copies go through a temporary file
    // and a rename; a failure is logged after the operation's text and passed on. A copy is
    // unsaved until a stored record names it (every record operation settles the files its
    // record names); a crash before that leaves it to the next start, which deletes it.
    // Into the images folder, under fileName (a plain name) or a generated one.
    QString saveImageFile(const QString& sourcePath,
                          const std::optional<QString>& fileName = std::nullopt);
    // Always the same file, so a new logo replaces the old one.
    QString saveCompanyLogoFile(const QString& sourcePath);
    // PDF and Word files into the documents folder, anything else into the images folder.
    QString saveStoredFile(const QString& sourcePath);
    // Only a regular file inside the files folder that no stored row names is deleted;
    // anything else is left alone.
    void deleteStoredFile(const QString& path);
    // A copy made here that the form or dialog did not store (cancelled, closed, picked
    // again): deleted unless a row names it; any other path is left alone. Never throws.
    void discardUnsavedFile(const QString& path);
    // Opens a stored file with the system's default application, only a regular file inside
    // the files folder of a document or image kind (FileService::openRefusal). None when it
    // was opened, else the reason, for "Dosya açılamadı: " + reason.
    std::optional<QString> openStoredFile(const QString& path);

    // Settings.
    void updateCompanyInfo(const CompanyInfo& info);
    // Stores change(the stored row), so fields the page does not show keep their stored
    // values; a row that cannot be read stores nothing.
    void
    updateStoredCompanyInfo(const std::function<CompanyInfo(const CompanyInfo& stored)>& change);
    void updateKdvRate(double rate); // refused outside 0 to 100 percent
    void addServiceFormField(const FormFieldDefinition& field);
    void updateServiceFormField(const FormFieldDefinition& field);
    void removeServiceFormField(const QString& fieldId);
    void addAppointmentFormField(const FormFieldDefinition& field);
    void updateAppointmentFormField(const FormFieldDefinition& field);
    void removeAppointmentFormField(const QString& fieldId);
    void addQuoteFormField(const FormFieldDefinition& field);
    void updateQuoteFormField(const FormFieldDefinition& field);
    void removeQuoteFormField(const QString& fieldId);
    void addDeviceTransactionFormField(const FormFieldDefinition& field);
    void updateDeviceTransactionFormField(const FormFieldDefinition& field);
    void removeDeviceTransactionFormField(const QString& fieldId);
    void addProductCategory(const QString& name);
    void removeProductCategory(const QString& name);
    void setReceiptTemplate(const QString& templateKey, const QString& content);
    void setWhatsappTemplate(const QString& templateKey, const QString& content);
    // The texts a page saves together (a status's message and receipt): one transaction, so
    // all of them are stored or, after a failure, none; one notification.
    void setTemplates(const QList<TemplateText>& texts);
    // None when nothing is stored for the key (or the database is not ready).
    std::optional<QString> getReceiptTemplate(const QString& templateKey);
    std::optional<QString> getWhatsappTemplate(const QString& templateKey);

    // Data.
    QString createBackup(const QString& targetPath);
    void restoreBackup(const QString& backupPath);
    void resetAllData();

    // Reloads every list and setting; logs a failure instead of throwing.
    void loadAllData();

signals:
    // Emitted right before changed() by an operation on one record (add, update, delete
    // outside runInTransaction); every other change emits changed() alone.
    void recordChanged(const selvano::RecordChange& change);
    void changed();

private:
    // Where one record list lives, its service calls and failure texts (app_provider.cpp).
    template <class Record, class Service> struct RecordList;
    // Where one form's settings live and how they are read and stored.
    template <class Settings> struct FormList;
    struct Lists; // the tables of every list and form

    void initializeData();
    void resetFormSettings();
    void migratePersonnelIfNeeded();
    void loadAllDataOrThrow();
    // The settings reads: the stored value, or on failure the default with the list marked as
    // not read. A failure of the database itself (not of a stored value) is kept in
    // `databaseFailure` when given, for the load to pass on.
    template <class T, class Read>
    void readSettings(SettingsList list, T& held, const char* failureText, Read&& read,
                      std::exception_ptr* databaseFailure);
    void loadCompanyInfo(std::exception_ptr* databaseFailure = nullptr);
    template <class Settings>
    void loadForm(const FormList<Settings>& form, std::exception_ptr* databaseFailure = nullptr);
    // The four forms, and the product form's row, read and not kept.
    void loadForms(std::exception_ptr* databaseFailure);
    void loadProductCategories(std::exception_ptr* databaseFailure = nullptr);
    // Refuses a write of a list that was not read (see settingsReadFailure).
    void requireRead(SettingsList list);
    void storeBatch(const char* failureText, const std::function<void(Batch&)>& stores,
                    Batch& batch);
    // Refuses while the database is not ready and while a transaction runs.
    void requireReady() const;
    // Readiness, then f; a failure is logged after failureText and passed on.
    template <class F> auto guardedStore(const char* failureText, F&& f);
    // The operation family: the store call, the reload, one notification.
    template <class Store, class Reload>
    void run(const char* failureText, Store&& store, Reload&& reload);

    template <class R, class S> void addRecord(const RecordList<R, S>& list, const R& record);
    template <class R, class S> void updateRecord(const RecordList<R, S>& list, const R& record);
    template <class R, class S> void deleteRecord(const RecordList<R, S>& list, const QString& id);
    // The changed row of a dated list put at its place, or the list reloaded.
    template <class R, class S>
    RecordChange refreshRecord(const RecordList<R, S>& list, const QString& id, bool sameRow);
    template <class R, class S> RecordChange reloadRecords(const RecordList<R, S>& list);
    template <class R, class S>
    void refreshWritten(const RecordList<R, S>& list, const Batch::WrittenRows& written);
    void refreshUpdatedProducts(const QStringList& ids);
    template <class Settings>
    void storeFormField(const FormList<Settings>& form, const char* failureText,
                        const FormFieldDefinition& field);
    template <class Settings>
    void removeFormField(const FormList<Settings>& form, const QString& fieldId);

    DeviceService m_deviceService;
    AppointmentService m_appointmentService;
    ProductService m_productService;
    ExpenseService m_expenseService;
    DeviceTransactionService m_deviceTransactionService;
    SalesTransactionService m_salesTransactionService;
    QuoteService m_quoteService;
    CompanyInfoService m_companyInfoService;
    SectorSettingsService m_sectorSettingsService;
    FormSettingsService m_formSettingsService;
    ProductCategoryService m_productCategoryService;
    TemplateService m_templateService;
    PersonnelService m_personnelService;
    BackupService m_backupService;
    FileService m_fileService;

    QList<Device> m_devices;
    QList<Appointment> m_appointments;
    QList<Expense> m_expenses;
    QList<Product> m_products;
    QList<DeviceTransaction> m_deviceTransactions;
    QList<SalesTransaction> m_salesTransactions;
    QList<Quote> m_quotes;
    QList<Personnel> m_personnel;
    CompanyInfo m_companyInfo;
    SectorSettings m_sectorSettings;
    ServiceFormSettings m_serviceFormSettings;
    AppointmentFormSettings m_appointmentFormSettings;
    DeviceTransactionFormSettings m_deviceTransactionFormSettings;
    QuoteFormSettings m_quoteFormSettings;
    QStringList m_productCategories;
    // True from the start: the first load is pending until initializeData has run, so no
    // screen is built over lists that are not loaded.
    bool m_isLoading = true;
    bool m_isDatabaseReady = false;
    bool m_inTransaction = false;
    std::array<std::optional<QString>, 6> m_settingsReadFailures;
    QString m_loadNotice;
    int m_loadCount = 0;
};

} // namespace selvano
