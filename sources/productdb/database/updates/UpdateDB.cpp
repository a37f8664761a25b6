#include "productdb/database/updates/UpdateDB.h"

#include "productdb/database/updates/UpdateFilter.h"

#include <algorithm>
#include <iterator>

namespace QV::FY3 {

using qv::commons::DownloadID;

void UpdateDB::addUpdateInfo(UpdateInfo2 const& info)
{
    if (isNull(info.id) || !info.target.doesApplyPlatform()) {
        return;
    }
    logFormatted(eLogStep, "UpdateDB::addUpdateInfo(2): {}", info.title);

    if (auto const known = m_allDownloads.find(info.id); known != m_allDownloads.end()) {
        known->second->products.insert(info.products.begin(), info.products.end());
    } else {
        m_allDownloads.emplace(info.id, std::make_shared<UpdateInfo2>(info));
    }
}

void UpdateDB::postProcessUpdateList(InstalledProductsProvider const& installedProducts)
{
    log("UpdateDB::postProcessUpdateList", eLogStep);
    m_availableDownloads = selectAvailable(installedProducts);
}

void UpdateDB::getAvailableDownloads(PA::eDownloadType type, std::vector<DownloadID>& downloads) const
{
    downloads = listByTitle(m_availableDownloads, type);
}

void UpdateDB::getAvailableDownloads(PA::eDownloadType type, std::vector<DownloadID>& downloads,
                                     InstalledProductsProvider const& installedProducts) const
{
    log("UpdateDB::getAvailableDownloads (InstalledProductsProvider)", eLogStep);
    downloads = listByTitle(selectAvailable(installedProducts), type);
}

PA::eError UpdateDB::getUpdate(DownloadID const& id, UpdateInfo2 const*& info) const
{
    auto const entry = m_allDownloads.find(id);
    if (entry == m_allDownloads.end()) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    info = entry->second.get();
    return PA::ERROR_NO_ERROR;
}

void UpdateDB::reset()
{
    m_allDownloads.clear();
    m_availableDownloads.clear();
}

UpdateDB::tIndex UpdateDB::selectAvailable(InstalledProductsProvider const& installedProducts) const
{
    auto downloads = m_allDownloads;
    UpdateFilter(downloads, installedProducts).postProcessUpdateList();
    return downloads;
}

std::vector<DownloadID> UpdateDB::listByTitle(tIndex const& index, PA::eDownloadType type)
{
    std::vector<UpdateInfo2 const*> records;
    for (auto const& [id, record] : index) {
        if (type == PA::eDownloadTypeAll || record->type == type) {
            records.push_back(record.get());
        }
    }
    std::ranges::stable_sort(records, {}, &UpdateInfo2::title);

    std::vector<DownloadID> ids;
    std::ranges::transform(records, std::back_inserter(ids), &UpdateInfo2::id);
    return ids;
}

} // namespace QV::FY3
