#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "productdb/common/DownloadTypes.h"
#include "productdb/common/Error.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/updates/UpdateInfo2.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace QV::FY3 {

class Product;

/// Every download that the cloud has announced, and the subset of them that is available for this machine.
/// Has no lock: the engine serialises its callers.
class UpdateDB final : public SupportsLogging
{
public:
    /// The installed product with this UPID, or null. It must stay alive and unchanged until the filtering call
    /// returns.
    using InstalledProductsProvider = std::function<Product const*(qv::commons::UPID const&)>;

    /// Ignores a record without an id or for another system. Of a known id, only the products are taken.
    void addUpdateInfo(UpdateInfo2 const& info);

    /// Rebuilds the available downloads from all downloads.
    void postProcessUpdateList(InstalledProductsProvider const& installedProducts);

    /// Replaces `downloads` by the result of the last post-processing, sorted by title.
    void getAvailableDownloads(PA::eDownloadType type, std::vector<qv::commons::DownloadID>& downloads) const;

    /// The same for what would be available if just these products were installed.
    void getAvailableDownloads(PA::eDownloadType type, std::vector<qv::commons::DownloadID>& downloads,
                               InstalledProductsProvider const& installedProducts) const;

    /// Finds any download, available or not. The record lives until `reset`.
    [[nodiscard]] PA::eError getUpdate(qv::commons::DownloadID const& id, UpdateInfo2 const*& info) const;

    void reset();

private:
    class UpdateFilter;

    /// Copies of an index share their records.
    using tIndex = std::map<qv::commons::DownloadID, std::shared_ptr<UpdateInfo2>>;

    [[nodiscard]] tIndex selectAvailable(InstalledProductsProvider const& installedProducts) const;
    [[nodiscard]] static std::vector<qv::commons::DownloadID> listByTitle(tIndex const& index, PA::eDownloadType type);

    tIndex m_allDownloads;
    tIndex m_availableDownloads;
};

} // namespace QV::FY3
