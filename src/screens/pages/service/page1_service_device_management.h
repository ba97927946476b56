#pragma once

#include "models/device.h"
#include "widgets/record_page.h"

#include <string>
#include <vector>

namespace selvano {

class ServiceIntakeForm;

// The service page: devices taken in for service. The status cards, the intake form, the list
// of jobs with its search, status and day filters, and the edit dialog.
// The main screen builds a new instance each time its rail item is chosen, so the view state
// (texts typed, filters, page) starts afresh on every visit.
class ServiceDeviceManagement : public RecordPageOf<Device> {
    Q_OBJECT

public:
    ServiceDeviceManagement(AppProvider& provider, QWidget* parent = nullptr);

    // The text the list shows when no job passes its filters and search.
    static QString emptyListText(bool filterSet, bool searchSet);

    // The job shown in a table row (the row's record index into the page's list); an empty
    // job for an index the list does not hold.
    const Device& deviceAt(int record) const;

    // Opens the edit dialog of a job and waits for it; true when a change was stored. The
    // detail dialog's edit action calls this.
    bool showEditDeviceDialog(const Device& device);

protected:
    void openDetail(const Device& device) override;
    QList<FormFieldDefinition> columnFields() const override;
    std::vector<ColumnDef> columns(const QList<FormFieldDefinition>& fields) override;
    void listRead() override;
    void recordMoved(int from, int to) override;
    void refreshParts() override;
    QDateTime filterDate(const Device& device) const override { return device.date; }

private:
    static RecordPageConfig pageSettings(ServiceDeviceManagement* page);

    std::vector<std::string> m_fieldKeys; // the fields' ids as the records' maps hold them
    std::vector<qint64> m_moments;        // the jobs' dates in milliseconds, for the order
    ServiceIntakeForm* m_form = nullptr;
};

} // namespace selvano
