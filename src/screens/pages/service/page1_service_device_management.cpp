/*
 * Builds the service page on the shared record page: status cards, a filter bar with search,
 * status and day filters, a paged table of jobs, and the intake form placed in the page's content.
 * The constructor passes pageSettings(this) to RecordPageOf, so the table's search closure can
 * read the page's m_records and m_fieldKeys. columns() rebuilds m_fieldKeys and hands the same
 * fields to the intake form each time the column set is built from columnFields(). openDetail
 * shows the detail dialog, whose edit action is routed back to showEditDeviceDialog. refreshParts
 * passes a refresh on to the intake form.
 */
#include "screens/pages/service/page1_service_device_management.h"

#include "models/service_status.h"
#include "providers/app_provider.h"
#include "screens/pages/service/service_detail_dialog.h"
#include "screens/pages/service/service_edit_dialog.h"
#include "screens/pages/service/service_intake_form.h"
#include "utils/app_utils.h"
#include "utils/date_text.h"
#include "widgets/dialog_opening.h"
#include "widgets/theme.h"

namespace selvano {

namespace {

// The status choice offers each entry of serviceStatuses() in its order, showing its label and
// filtering by its key. The day button shows the chosen day through formatRecordDay, the same
// formatter the intake form's date button uses.
FilterBarConfig filterConfig() {
    FilterBarConfig c;
    c.searchPlaceholder = QStringLiteral("Müşteri ara...");
    c.searchWidth = 250;
    c.trimQuery = true;
    FilterChoiceDef status;
    status.name = QStringLiteral("status");
    status.iconName = QStringLiteral("flag");
    status.placeholder = QStringLiteral("Durum");
    status.allText = QStringLiteral("Tüm Durumlar");
    for (const auto& s : serviceStatuses())
        status.choices.append({s.label, s.key});
    c.choice = status;
    FilterDayDef day;
    day.button =
        DateButtonConfig::inFilterBox(QColor(material::kPurple), QColor(material::kGrey600));
    day.button.placeholder = QStringLiteral("Tarihe Göre Filtrele");
    day.button.iconName = QStringLiteral("filter_list");
    day.button.iconSize = 20;
    day.button.format = formatRecordDay;
    c.day = day;
    return c;
}

} // namespace

// Picks the most specific of four texts. Filter and search together come first, then a filter
// alone, then a search alone. With neither set, an empty table can only mean no job is stored.
QString ServiceDeviceManagement::emptyListText(bool filterSet, bool searchSet) {
    if (filterSet && searchSet)
        return QStringLiteral("Bu filtre ve arama kriterlerine uygun kayıt bulunamadı.");
    if (filterSet)
        return QStringLiteral("Bu filtre kriterlerine uygun kayıt bulunamadı.");
    if (searchSet)
        return QStringLiteral("Arama kriterlerine uygun kayıt bulunamadı.");
    return QStringLiteral("Kayıtlı cihaz yok.");
}

// Static because it runs in the base initializer, before the page's own members exist. Only the
// search closure captures page, and it reads m_records and m_fieldKeys, so that closure must not
// run before the constructor has finished.
RecordPageConfig ServiceDeviceManagement::pageSettings(ServiceDeviceManagement* page) {
    RecordPageConfig c;
    c.objectName = QStringLiteral("ServiceDeviceManagement");
    c.scrollName = QStringLiteral("serviceScroll");
    c.contentName = QStringLiteral("serviceContent");
    c.margins = QMargins(24, 24, 24, 24);
    // The cards come from the same status list as the filter's choices, so each status shown in a
    // card can also be chosen in the filter.
    c.cards = statusCountCards(serviceStatuses());
    c.cardSpacing = 12;
    // The list stands in the page column: its title row, then the table.
    c.listInCard = false;
    c.listTitle = QStringLiteral("Hizmet Listesi");
    c.filtersBesideTitle = true;
    c.listHeaderName = QStringLiteral("listHeader");
    c.listTitleName = QStringLiteral("listTitle");
    c.listTitleSpacing = 12;
    c.listTitlePointSize = 20;
    c.listTitleBold = false;
    c.filtersAtEnd = true;
    c.filters = filterConfig();

    PagedTableConfig& t = c.table;
    t.objectName = QStringLiteral("serviceTable");
    // The table takes an optional text, but this page always returns one of the four texts from
    // emptyListText.
    t.emptyText = [](bool filterSet, bool searchSet) -> std::optional<QString> {
        return emptyListText(filterSet, searchSet);
    };
    // Writes every text a query can match for one job: name, phone, issue, the value under each
    // current form field key, and both fees. The fee keys are function-local statics, so they are
    // built once and shared by every call, including calls from other threads.
    t.writeSearchTexts = [page](int record, SearchTextWriter& out) {
        static const QString repairPrice = QStringLiteral("repairPrice");
        static const QString partPrice = QStringLiteral("partPrice");
        const Device& d = page->m_records[record];
        out.add(d.customerName);
        out.add(d.phone);
        out.add(d.issue);
        for (const std::string& key : std::as_const(page->m_fieldKeys))
            out.add(d.extraFields, key); // a missing value is the empty text
        // The fees as stored and as the program shows them: "1250,50" finds "1250.50".
        for (const QString& key : {repairPrice, partPrice}) {
            const QString stored = d.extraFields.text(key);
            out.add(stored);
            // The shown form is added only when it differs from the stored one, so an amount whose
            // two forms are the same is written once.
            if (const QString shown = shownAmountText(stored); shown != stored)
                out.add(shown);
        }
    };
    // The texts only read the page's list, which nothing changes during a reload.
    t.searchTextsFromAnyThread = true;
    // No order of its own: the provider keeps the list newest first, as the table shows it.
    return c;
}

// The intake form is made here, once the base has built content(), and it is registered with
// addPart before finish() is called.
ServiceDeviceManagement::ServiceDeviceManagement(AppProvider& provider, QWidget* parent)
    : RecordPageOf(provider, &AppProvider::devices, pageSettings(this), parent) {
    m_form = new ServiceIntakeForm(m_provider, content());
    addPart(m_form);
    finish();
}

// --- List -------------------------------------------------------------------------------------

const Device& ServiceDeviceManagement::deviceAt(int record) const {
    // The empty job is a function-local static, so the returned reference stays valid after the
    // call. With three records, deviceAt(3) and deviceAt(-1) both return it.
    static const Device none;
    return record >= 0 && record < m_records.size() ? m_records[record] : none;
}

// The detail dialog gets a callback to this page's showEditDeviceDialog, so an edit started from
// the detail opens through the page rather than through the dialog's own fallback.
void ServiceDeviceManagement::openDetail(const Device& device) {
    showDetailWindow(new ServiceDetailDialog(
        m_provider, device, this, [this](const Device& job) { showEditDeviceDialog(job); }));
}

// The form reloads its staff choices from the provider's active personnel.
void ServiceDeviceManagement::refreshParts() {
    m_form->refresh();
}

// Read from the provider on every call, so the columns follow the current service form settings.
QList<FormFieldDefinition> ServiceDeviceManagement::columnFields() const {
    return m_provider.serviceFormSettings().fields;
}

// Besides returning the columns, this keeps two other users of the fields in step with them.
std::vector<ColumnDef> ServiceDeviceManagement::columns(const QList<FormFieldDefinition>& fields) {
    // The intake form and the search follow the same fields as the columns.
    m_fieldKeys.clear();
    for (const auto& f : fields)
        m_fieldKeys.push_back(f.id.toStdString());
    m_form->setFields(fields);
    // Returns a reference into the record, so no map is copied per cell.
    auto extra = [this](int record) -> const JsonMap& { return m_records[record].extraFields; };
    std::vector<ColumnDef> columns = {
        fixedColumn(QStringLiteral("Tarih"), 80, 120, // a whole date at the least
                    [this](int r) { return formatRecordDate(m_records[r].date); }),
        fixedColumn(QStringLiteral("İsim Soyisim"), 90, 180,
                    [this](int r) { return m_records[r].customerName; }),
        fixedColumn(QStringLiteral("Telefon"), 110, 180,
                    [this](int r) { return m_records[r].phone; }),
        fixedColumn(QStringLiteral("Açıklama"), 110, 400,
                    [this](int r) { return m_records[r].issue; }),
    };
    // The custom field columns follow the four fixed ones and read each value from the record's
    // extraFields through extra.
    for (auto& c :
         CustomFieldColumn::columnsFor(fields, FieldSelect{}, QStringLiteral("-"), false, extra))
        columns.push_back(std::move(c));
    return columns;
}

// The edit dialog gets the service form fields as the provider holds them now, and opens modal
// over this page.
void ServiceDeviceManagement::showEditDeviceDialog(const Device& device) {
    openWindowModal(
        new ServiceEditDialog(m_provider, device, m_provider.serviceFormSettings().fields, this));
}

} // namespace selvano
