#include "repositories/device_transaction_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{"device_transactions",
                                    "date DESC, rowid DESC",
                                    " device transactions from database",
                                    "Error loading device transactions: ",
                                    "Device transaction inserted successfully: ",
                                    "Error inserting device transaction: ",
                                    "Device transaction updated successfully: ",
                                    "Error updating device transaction: ",
                                    ConflictRule::None};
} // namespace

DeviceTransactionRepository::DeviceTransactionRepository(AppDatabase& db)
    : m_table(db, kTraits, &toRow, &fromRow) {}

QList<DeviceTransaction> DeviceTransactionRepository::getAllTransactions() const {
    return m_table.loadAll();
}
void DeviceTransactionRepository::insertTransaction(const DeviceTransaction& t) const {
    m_table.insert(t);
}
void DeviceTransactionRepository::updateTransaction(const DeviceTransaction& t) const {
    m_table.update(t);
}
void DeviceTransactionRepository::deleteTransaction(const QString& id) const {
    m_table.remove(id);
}
std::optional<DeviceTransaction>
DeviceTransactionRepository::getTransactionById(const QString& id) const {
    return m_table.findById(id);
}

SqlRow DeviceTransactionRepository::toRow(const DeviceTransaction& t) {
    return {{"id", t.id},
            {"type", t.type},
            {"device_type", t.deviceType},
            {"brand", t.brand},
            {"model", t.model},
            {"serial_no", t.serialNo},
            {"physical_condition", t.physicalCondition},
            {"price", t.price},
            {"fault_description", sqlText(t.faultDescription)},
            {"notes", sqlText(t.notes)},
            {"photos", sqlJson(t.photos)},
            {"customer_name", t.customerName},
            {"customer_tc", t.customerTc},
            {"customer_phone", t.customerPhone},
            {"customer_email", sqlText(t.customerEmail)},
            {"customer_address", t.customerAddress},
            {"date", sqlDate(t.date)},
            {"extra_fields", sqlJson(t.extraFields)}};
}

DeviceTransaction DeviceTransactionRepository::fromRow(const RowReader& row) {
    // The id, the type (bought or sold), the price and the date: a bad one leaves the row
    // out; any other column takes the model's default for a bad value.
    DeviceTransaction t;
    t.id = row.text("id");
    t.type = row.text("type");
    t.deviceType = row.textOr("device_type", t.deviceType);
    t.brand = row.textOr("brand", t.brand);
    t.model = row.textOr("model", t.model);
    t.serialNo = row.textOr("serial_no", t.serialNo);
    t.physicalCondition = row.textOr("physical_condition", t.physicalCondition);
    t.price = row.real("price");
    t.faultDescription = row.optionalText("fault_description");
    t.notes = row.optionalText("notes");
    t.photos = row.list("photos");
    t.customerName = row.textOr("customer_name", t.customerName);
    t.customerTc = row.textOr("customer_tc", t.customerTc);
    t.customerPhone = row.textOr("customer_phone", t.customerPhone);
    t.customerEmail = row.optionalText("customer_email");
    t.customerAddress = row.textOr("customer_address", t.customerAddress);
    t.date = row.date("date");
    t.extraFields = row.map("extra_fields");
    return t;
}

} // namespace selvano
