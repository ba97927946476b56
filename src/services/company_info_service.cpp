#include "services/company_info_service.h"

namespace selvano {

CompanyInfoService::CompanyInfoService(AppDatabase& db) : m_repository(db) {}

CompanyInfo CompanyInfoService::getCompanyInfo() {
    return m_repository.getCompanyInfo();
}

CompanyInfo CompanyInfoService::readCompanyInfo() {
    return m_repository.readCompanyInfo();
}

void CompanyInfoService::updateCompanyInfo(const CompanyInfo& info) {
    m_repository.updateCompanyInfo(info);
}

} // namespace selvano
