/*
 * Builds model records for tests by copying each given value into a fresh model, so every field
 * not given stays at the model's default. Two small parsers turn ";"-separated text into test
 * data: extras reads "k=v" pairs into a JsonMap, and fields reads "id:name" pairs into text fields
 * built by field(). Both skip empty segments, so a stray or trailing ';' adds nothing.
 */
#include "builders.h"

namespace selvano::test {

// Each segment is split on '=' and only the first two pieces are read. A segment with no '=' gets
// an empty value, and anything after a second '=' is dropped: "a=1;;b=" gives a="1" and b="".
JsonMap extras(const QString& pairs) {
    JsonMap map;
    for (const QString& pair : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto parts = pair.split(QLatin1Char('='));
        map.setText(parts.value(0), parts.value(1));
    }
    return map;
}

// Builds one "key=text" string per key, in the order keys() returns them, so extras(...) read back
// through this shows the texts that were set.
QStringList extrasOf(const JsonMap& map) {
    QStringList out;
    for (const QString& key : map.keys())
        out << key + "=" + map.text(key);
    return out;
}

// An empty name falls back to the id, so field("x") is named "x". The optionals are copied as they
// are, so options, parent and dependent options left unset stay unset on the definition.
FormFieldDefinition field(const QString& id, const FieldParts& parts) {
    FormFieldDefinition f;
    f.id = id;
    f.fieldName = parts.name.isEmpty() ? id : parts.name;
    f.fieldType = parts.type;
    f.isRequired = parts.required;
    f.isActive = parts.active;
    f.order = parts.order;
    f.dropdownOptions = parts.options;
    f.dependsOnFieldId = parts.parent;
    f.dependentOptions = parts.dependent;
    return f;
}

// Every part other than the name keeps its FieldParts default: a text field that is active, not
// required and at order 0.
FormFieldDefinition field(const QString& id, const QString& name) {
    return field(id, FieldParts{.name = name});
}

// The id is the text before the first ':' and the name is everything after it. So "a:B:C" gives id
// "a" and name "B:C", while a bare "a" gets an empty name that field() turns into "a".
QList<FormFieldDefinition> fields(const QString& pairs) {
    QList<FormFieldDefinition> out;
    for (const QString& pair : pairs.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << field(pair.section(QLatin1Char(':'), 0, 0), pair.section(QLatin1Char(':'), 1));
    return out;
}

// Only the id and name are required; a default ProductParts leaves zero prices and stock, an empty
// barcode and no image or description.
Product product(const QString& id, const QString& name, const ProductParts& parts) {
    Product p;
    p.id = id;
    p.name = name;
    p.category = parts.category;
    p.buyPrice = parts.buyPrice;
    p.sellPrice = parts.sellPrice;
    p.stock = parts.stock;
    p.barcode = parts.barcode;
    p.imagePath = parts.imagePath;
    p.description = parts.description;
    return p;
}

// The year and month are fixed and no time zone is passed, so the result is in local time. A day
// outside the month makes the QDate invalid, and the QDateTime is then invalid too.
QDateTime march(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

QDateTime march2025(int day, int hour, int minute) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute));
}

QDateTime december(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

Device job(const QString& id, const QString& name, const QDateTime& date, const JobParts& parts) {
    Device d;
    d.id = id;
    d.customerName = name;
    d.date = date;
    d.phone = parts.phone;
    d.deviceType = parts.deviceType;
    d.model = parts.model;
    d.issue = parts.issue;
    d.status = parts.status;
    d.extraFields = parts.extra;
    return d;
}

Appointment appointment(const QString& id, const QString& name, const QDateTime& date,
                        const AppointmentParts& parts) {
    Appointment a;
    a.id = id;
    a.customerName = name;
    a.appointmentDate = date;
    a.phone = parts.phone;
    a.issueDescription = parts.issue;
    a.notes = parts.notes;
    a.appointmentTime = parts.time;
    a.estimatedDuration = parts.duration;
    a.status = parts.status;
    a.createdDate = parts.created;
    a.extraFields = parts.extra;
    return a;
}

Quote quote(const QString& id, const QString& name, const QDateTime& date,
            const QuoteParts& parts) {
    Quote q;
    q.id = id;
    q.customerName = name;
    q.quoteDate = date;
    q.phone = parts.phone;
    q.service = parts.service;
    q.status = parts.status;
    q.createdDate = parts.created;
    q.extraFields = parts.extra;
    q.notes = parts.notes;
    q.validUntil = parts.validUntil;
    return q;
}

DeviceTransaction trade(const QString& id, const QString& name, const QDateTime& date,
                        const TradeParts& parts) {
    DeviceTransaction t;
    t.id = id;
    t.customerName = name;
    t.date = date;
    t.type = parts.type;
    t.deviceType = parts.deviceType;
    t.brand = parts.brand;
    t.model = parts.model;
    t.serialNo = parts.serialNo;
    t.physicalCondition = parts.condition;
    t.price = parts.price;
    t.notes = parts.notes;
    t.photos = parts.photos;
    t.customerTc = parts.tc;
    t.customerPhone = parts.phone;
    t.customerAddress = parts.address;
    t.extraFields = parts.extra;
    return t;
}

// The product id is derived from the line id, so saleLine("7", ...) has productId "p-7". Two lines
// given the same id therefore point at the same product.
SalesTransaction saleLine(const QString& id, const QString& product, const QDateTime& date,
                          const SaleLineParts& parts) {
    SalesTransaction s;
    s.id = id;
    s.productId = QStringLiteral("p-") + id;
    s.productName = product;
    s.date = date;
    s.quantity = parts.quantity;
    s.sellPrice = parts.sellPrice;
    s.discountAmount = parts.discount;
    s.buyPrice = parts.buyPrice;
    s.kdvApplied = parts.kdvApplied;
    s.kdvRate = parts.kdvRate;
    s.totalWithKdv = parts.totalWithKdv;
    return s;
}

CompanyInfo company(const QString& name, const QString& phone, const QString& address,
                    double widthMm) {
    CompanyInfo info;
    info.name = name;
    info.phone = phone;
    info.address = address;
    info.receiptWidthMm = widthMm;
    return info;
}

// The document part becomes documentPath, and it stays unset when none is given.
Expense expense(const QString& id, const QString& category, const QDateTime& date,
                const ExpenseParts& parts) {
    Expense e;
    e.id = id;
    e.category = category;
    e.amount = parts.amount;
    e.date = date;
    e.description = parts.description;
    e.note = parts.note;
    e.documentPath = parts.document;
    return e;
}

} // namespace selvano::test
