#include "repositories/personnel_repository.h"

namespace selvano {

namespace {
constexpr RecordTableTraits kTraits{
    "personnel", "name COLLATE NOCASE", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,     ConflictRule::Replace};
} // namespace

PersonnelRepository::PersonnelRepository(AppDatabase& db)
    : m_table(db, kTraits, &toRow, &fromRow) {}

QList<Personnel> PersonnelRepository::getAllPersonnel() const {
    return m_table.loadAll();
}
void PersonnelRepository::insertPersonnel(const Personnel& p) const {
    m_table.insert(p);
}
void PersonnelRepository::updatePersonnel(const Personnel& p) const {
    m_table.update(p);
}
void PersonnelRepository::deletePersonnel(const QString& id) const {
    m_table.remove(id);
}

SqlRow PersonnelRepository::toRow(const Personnel& p) {
    return {{"id", p.id},
            {"name", p.name},
            {"phone", sqlText(p.phone)},
            {"title", sqlText(p.title)},
            {"photo_path", sqlText(p.photoPath)},
            {"start_date", sqlDate(p.startDate)},
            {"end_date", sqlDate(p.endDate)},
            {"is_active", sqlFlag(p.isActive)}};
}

Personnel PersonnelRepository::fromRow(const RowReader& row) {
    // Only a bad id leaves the row out; any other column takes the model's default.
    Personnel p;
    p.id = row.text("id");
    p.name = row.textOr("name", p.name);
    p.phone = row.optionalText("phone");
    p.title = row.optionalText("title");
    p.photoPath = row.optionalText("photo_path");
    p.startDate = row.optionalDate("start_date");
    p.endDate = row.optionalDate("end_date");
    p.isActive = row.flagOr("is_active", p.isActive);
    return p;
}

} // namespace selvano
