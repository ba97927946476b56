#pragma once

// Records for tests. Each builder sets the fields it is given and leaves every other field as
// the model's own default, so a test shows exactly the values its checks depend on.

#include "models/appointment.h"
#include "models/company_info.h"
#include "models/device.h"
#include "models/device_transaction.h"
#include "models/expense.h"
#include "models/form_field_definition.h"
#include "models/product.h"
#include "models/quote.h"
#include "models/sales_transaction.h"
#include "utils/json_map.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace selvano::test {

// "k=v;k=v" as an extra-fields map, in that order (a value may be empty).
JsonMap extras(const QString& pairs);
// The map's entries as "k=v", in its key order.
QStringList extrasOf(const JsonMap& map);

// A custom field of a record form.
struct FieldParts {
    QString name{}; // empty: the id
    QString type = QStringLiteral("text");
    bool required = false;
    bool active = true;
    int order = 0;
    std::optional<QStringList> options{};
    std::optional<QString> parent{};      // dependsOnFieldId
    std::optional<OptionMap> dependent{}; // the options offered per parent value
};
FormFieldDefinition field(const QString& id, const FieldParts& parts = {});
// A text field with a name of its own.
FormFieldDefinition field(const QString& id, const QString& name);
// "id:name;id:name" as text fields, in that order.
QList<FormFieldDefinition> fields(const QString& pairs);

// A service job.
struct JobParts {
    QString phone{};
    QString deviceType{};
    QString model{};
    QString issue{};
    QString status{};
    JsonMap extra{};
};
Device job(const QString& id, const QString& name, const QDateTime& date,
           const JobParts& parts = {});

struct AppointmentParts {
    QString phone{};
    QString issue{};
    QString notes{};
    QString time{}; // "HH:mm"
    int duration = Appointment().estimatedDuration;
    QString status{};
    QDateTime created{};
    JsonMap extra{};
};
Appointment appointment(const QString& id, const QString& name, const QDateTime& date,
                        const AppointmentParts& parts = {});

struct QuoteParts {
    QString phone{};
    QString service{};
    QString status = Quote().status;
    QDateTime created{};
    JsonMap extra{};
    QString notes{};
    std::optional<QDateTime> validUntil{};
};
Quote quote(const QString& id, const QString& name, const QDateTime& date,
            const QuoteParts& parts = {});

// A device bought ("alış") or sold ("satış").
struct TradeParts {
    QString type{};
    QString deviceType{};
    QString brand{};
    QString model{};
    QString serialNo{};
    QString condition{};
    double price = 0;
    std::optional<QString> notes{};
    QStringList photos{};
    QString tc{};
    QString phone{};
    QString address{};
    JsonMap extra{};
};
DeviceTransaction trade(const QString& id, const QString& name, const QDateTime& date,
                        const TradeParts& parts = {});

// One sold product line (its product id is "p-" + id).
struct SaleLineParts {
    int quantity = 1;
    double sellPrice = 0;
    double discount = 0;
    double buyPrice = 0;
    bool kdvApplied = false;
    double kdvRate = 0;
    double totalWithKdv = 0;
};
SalesTransaction saleLine(const QString& id, const QString& product, const QDateTime& date,
                          const SaleLineParts& parts = {});

struct ExpenseParts {
    double amount = 0;
    QString description{};
    std::optional<QString> note{};
    std::optional<QString> document{}; // documentPath
};
Expense expense(const QString& id, const QString& category, const QDateTime& date,
                const ExpenseParts& parts = {});

// A product of the stock.
struct ProductParts {
    QString category{};
    double buyPrice = 0;
    double sellPrice = 0;
    int stock = 0;
    QString barcode{};
    std::optional<QString> imagePath{};
    std::optional<QString> description{};
};
Product product(const QString& id, const QString& name, const ProductParts& parts = {});

// Days of the fake clock's year (it stands on 16 December 2026).
QDateTime march(int day, int hour = 12, int minute = 0);
QDateTime december(int day, int hour = 0, int minute = 0);
// The quote tests' month, a year before the clock's.
QDateTime march2025(int day, int hour = 0, int minute = 0);

// The company row with the details a receipt header shows and its paper width.
CompanyInfo company(const QString& name, const QString& phone, const QString& address,
                    double widthMm = 80);

} // namespace selvano::test
