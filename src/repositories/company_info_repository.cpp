#include "repositories/company_info_repository.h"

#include "utils/app_error.h"
#include "utils/log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace selvano {

CompanyInfoRepository::CompanyInfoRepository(AppDatabase& db) : m_db(db) {}

CompanyInfo CompanyInfoRepository::getCompanyInfo() const {
    try {
        return readCompanyInfo();
    } catch (...) {
        logLine(QStringLiteral("Error loading company info: ") + currentErrorText());
        return CompanyInfo();
    }
}

CompanyInfo CompanyInfoRepository::readCompanyInfo() const {
    SQLite::Statement query(m_db.database(), "SELECT * FROM company_info WHERE id = ? LIMIT 1");
    query.bind(1, 1);
    if (!query.executeStep()) {
        logLine(QStringLiteral("Company info not found, returning default"));
        return CompanyInfo();
    }
    const CompanyInfo info = fromRow(RowReader(query));
    logLine(QStringLiteral("Company info loaded: ") + info.name);
    return info;
}

void CompanyInfoRepository::updateCompanyInfo(const CompanyInfo& info) const {
    try {
        insertRow(m_db.database(), "company_info", toRow(info), ConflictRule::Replace);
        logLine(QStringLiteral("Company info updated successfully"));
    } catch (...) {
        logLine(QStringLiteral("Error updating company info: ") + currentErrorText());
        throw;
    }
}

CompanyInfo CompanyInfoRepository::fromRow(const RowReader& row) {
    const CompanyInfo defaults;
    CompanyInfo info;
    info.name = row.textOr("name", defaults.name);
    info.logo = row.optionalText("logo");
    info.address = row.textOr("address", defaults.address);
    info.phone = row.textOr("phone", defaults.phone);
    info.taxInfo = row.textOr("tax_info", defaults.taxInfo);
    info.kdvRate = row.realOr("kdv_rate", defaults.kdvRate);
    info.receiptWidthMm = row.realOr("receipt_width_mm", defaults.receiptWidthMm);
    info.barcodeWidthMm = row.realOr("barcode_width_mm", defaults.barcodeWidthMm);
    info.barcodeHeightMm = row.realOr("barcode_height_mm", defaults.barcodeHeightMm);
    // The row is written whole: a value of the wrong kind gives no row rather than part of one.
    if (row.hasDefaults())
        throw BadValue("company_info columns not readable: " +
                       row.defaultedColumns().join(QStringLiteral(", ")).toStdString());
    return info;
}

SqlRow CompanyInfoRepository::toRow(const CompanyInfo& info) {
    return {{"id", qint64(1)},
            {"name", info.name},
            {"logo", sqlText(info.logo)},
            {"address", info.address},
            {"phone", info.phone},
            {"tax_info", info.taxInfo},
            {"kdv_rate", info.kdvRate},
            {"receipt_width_mm", info.receiptWidthMm},
            {"barcode_width_mm", info.barcodeWidthMm},
            {"barcode_height_mm", info.barcodeHeightMm}};
}

} // namespace selvano
