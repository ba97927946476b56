#include "repositories/device_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"devices",
                                    "date DESC, rowid DESC",
                                    " devices from database",
                                    "Error loading devices: ",
                                    "Device inserted successfully: ",
                                    "Error inserting device: ",
                                    nullptr,
                                    nullptr,
                                    ConflictRule::None};
} // namespace

DeviceRepository::DeviceRepository(AppDatabase& db) : m_table(db, kTraits, &toRow, &fromRow) {}

QList<Device> DeviceRepository::getAllDevices() const {
    return m_table.loadAll();
}
void DeviceRepository::insertDevice(const Device& device) const {
    m_table.insert(device);
}
void DeviceRepository::updateDevice(const Device& device) const {
    m_table.update(device);
}
void DeviceRepository::deleteDevice(const QString& id) const {
    m_table.remove(id);
}
std::optional<Device> DeviceRepository::getDeviceById(const QString& id) const {
    return m_table.findById(id);
}

SqlRow DeviceRepository::toRow(const Device& d) {
    return {{"id", d.id},
            {"customer_name", d.customerName},
            {"phone", d.phone},
            {"address", sqlText(d.address)},
            {"device_type", d.deviceType},
            {"brand", d.brand},
            {"model", d.model},
            {"serial_no", d.serialNo},
            {"issue", d.issue},
            {"photos", sqlJson(d.photos)},
            {"warranty", sqlFlag(d.warranty)},
            {"status", d.status},
            {"date", sqlDate(d.date)},
            {"notes", sqlJson(d.notes)},
            {"extra_fields", sqlJson(d.extraFields)}};
}

Device DeviceRepository::fromRow(const RowReader& row) {
    // The id and the date place the job: a bad one leaves the row out; any other column
    // takes the model's default for a bad value.
    Device d;
    d.id = row.text("id");
    d.customerName = row.textOr("customer_name", d.customerName);
    d.phone = row.textOr("phone", d.phone);
    d.address = row.optionalText("address");
    d.deviceType = row.textOr("device_type", d.deviceType);
    d.brand = row.textOr("brand", d.brand);
    d.model = row.textOr("model", d.model);
    d.serialNo = row.textOr("serial_no", d.serialNo);
    d.issue = row.textOr("issue", d.issue);
    d.photos = row.list("photos");
    d.warranty = row.flagOr("warranty", d.warranty);
    d.status = row.textOr("status", d.status);
    d.date = row.date("date");
    d.notes = row.list("notes");
    d.extraFields = row.map("extra_fields");
    return d;
}

} // namespace selvano
