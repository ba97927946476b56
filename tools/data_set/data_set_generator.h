#pragma once

#include "database/app_database.h"

#include <QDateTime>
#include <QString>

namespace selvano {

// Row and file counts of a generated data set.
struct DataSetCounts {
    int devices = 0;
    int appointments = 0;
    int quotes = 0;
    int products = 0;
    int salesTransactions = 0;
    int deviceTransactions = 0;
    int expenses = 0;
    int personnel = 0;
    int photoFiles = 0;
    qint64 photoBytes = 0;
};

// The moment the generated shop is seen from: its dated records lie before it (appointments
// up to a year after it), so a benchmark's clock set here finds every period filled.
QDateTime dataSetReferenceTime();

// What a scale asks for: the full shop multiplied by scale, at least one of each.
DataSetCounts plannedDataSetCounts(double scale);

// Fills the database of db's data folder (created through the real schema) with a large,
// realistic shop: Turkish names and phones, custom service fields with their values in
// extra_fields, and photo files under files/images. The same seed gives the same rows and
// files. Rows go in one transaction with one prepared statement per table. Throws when the
// folder already holds records, so a real shop's data is never mixed with generated rows.
DataSetCounts generateDataSet(AppDatabase& db, double scale, quint32 seed);

} // namespace selvano
