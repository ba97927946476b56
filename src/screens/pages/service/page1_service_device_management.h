#pragma once

#include "models/device.h"
#include "models/form_field_definition.h"
#include "widgets/paged_record_table.h"

#include <QList>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace selvano {

class AppProvider;
class CountCardRow;
class CustomFormFields;
class DateButton;
class FilterBar;
class RecordForm;

// The service page: devices taken in for service. The status cards, the intake form, the list
// of jobs with its search, status and day filters, and the edit dialog.
// The main screen builds a new instance each time its rail item is chosen, so the view state
// (texts typed, filters, page) starts afresh on every visit.
class ServiceDeviceManagement : public QWidget {
    Q_OBJECT

public:
    ServiceDeviceManagement(AppProvider& provider, QWidget* parent = nullptr);

    // The text the list shows when no job passes its filters and search.
    static QString emptyListText(bool filterSet, bool searchSet);

    PagedRecordTable* table() const { return m_table; }
    // The job shown in a table row (the row's record index into the page's list).
    const Device& deviceAt(int record) const { return job(record); }

    // Opens the edit dialog of a job and waits for it; true when a change was stored. The
    // detail dialog's edit action calls this.
    bool showEditDeviceDialog(const Device& device);

signals:
    // "Detay" in a row: the detail dialog of the job is to open.
    void detailRequested(const QString& deviceId);

private:
    // The provider's job at a record index; the page keeps no copy of the list, so a change
    // does not have to copy the provider's list first.
    const Device& job(int record) const;
    RecordForm* buildIntakeForm();
    QWidget* buildListHeader();
    void buildTable();
    void redraw();
    void applyFilters();
    void updatePersonnelChoices();
    bool validateIntake();
    Device buildNewDevice() const;
    void createDevice();
    void clearIntake();

    AppProvider& m_provider;
    QList<FormFieldDefinition> m_fields;
    std::vector<std::string> m_fieldKeys; // the fields' ids as the records' maps hold them
    std::vector<qint64> m_moments;        // the jobs' dates in milliseconds, for the order
    QString m_fieldsSignature;

    // Intake form.
    std::optional<QString> m_selectedPersonnel;
    QStringList m_photos; // nothing on this page adds a photo
    RecordForm* m_form = nullptr;
    QLineEdit* m_customerName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_repairPrice = nullptr;
    QLineEdit* m_partPrice = nullptr;
    QPlainTextEdit* m_issue = nullptr;
    QLabel* m_customerNameError = nullptr;
    QLabel* m_phoneError = nullptr;
    QLabel* m_repairPriceError = nullptr;
    QLabel* m_partPriceError = nullptr;
    DateButton* m_dateButton = nullptr;
    QComboBox* m_personnel = nullptr;
    CustomFormFields* m_custom = nullptr;
    QPushButton* m_createButton = nullptr;

    // List.
    CountCardRow* m_cards = nullptr;
    FilterBar* m_filters = nullptr;
    PagedRecordTable* m_table = nullptr;
};

} // namespace selvano
