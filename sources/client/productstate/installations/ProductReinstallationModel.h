#pragma once

#include "client/productstate/installations/IProductReinstallationModel.h"

#include <map>
#include <mutex>

namespace qv::cloud::client {

class ProductDownloadsModel;

/// Keeps the flags for the life of the application. Safe to call from any thread.
class ProductReinstallationModel final : public IProductReinstallationModel
{
public:
    explicit ProductReinstallationModel(ProductDownloadsModel const& downloads);

    void setIsReinstallation(commons::UPID const& upid, bool reinstallation) override;
    [[nodiscard]] bool isReinstallation(commons::UPID const& upid) const override;
    [[nodiscard]] bool isReinstallation(commons::DownloadID const& id) const override;

private:
    mutable std::mutex m_mutex;
    std::map<commons::UPID, bool> m_flags;
    ProductDownloadsModel const& m_downloads;
};

} // namespace qv::cloud::client
