#include "client/productstate/installations/ProductReinstallationModel.h"

#include "client/productstate/downloads/ProductDownloadsModel.h"

namespace qv::cloud::client {

ProductReinstallationModel::ProductReinstallationModel(ProductDownloadsModel const& downloads)
    : m_downloads(downloads)
{
}

void ProductReinstallationModel::setIsReinstallation(commons::UPID const& upid, bool reinstallation)
{
    std::scoped_lock const lock(m_mutex);
    m_flags[upid] = reinstallation;
}

bool ProductReinstallationModel::isReinstallation(commons::UPID const& upid) const
{
    std::scoped_lock const lock(m_mutex);
    auto const flag = m_flags.find(upid);
    return flag != m_flags.end() && flag->second;
}

bool ProductReinstallationModel::isReinstallation(commons::DownloadID const& id) const
{
    return isReinstallation(m_downloads.upid(id));
}

} // namespace qv::cloud::client
