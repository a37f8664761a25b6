#pragma once

#include "productdb/common/ProductTypes.h"

#include <cstdint>

namespace qv::cloud::client {

class IEasyPAL;
class ProductDownload;
class ProductDownloadsModel;
class ProductInstallationsModel;

/// Adds up what the downloads and installations that are under way have yet to write. Safe to call from any thread.
class DiskSpaceCalculator
{
public:
    /// By the location that the bytes will go to.
    struct RequiredSizes
    {
        std::uint64_t downloadBytes = 0;
        std::uint64_t applicationBytes = 0;
        std::uint64_t contentBytes = 0;

        RequiredSizes& operator+=(RequiredSizes const& other);
        friend bool operator==(RequiredSizes const&, RequiredSizes const&) = default;
    };

    DiskSpaceCalculator(IEasyPAL const& pal, ProductDownloadsModel const& downloads,
                        ProductInstallationsModel const& installations);

    /// Where the download location supports preallocation, a download that has begun occupies its full size already.
    [[nodiscard]] RequiredSizes calculateRequiredSizes(bool supportsPreallocation) const;

    /// Where the installation of a product of `type` is counted among the sizes in progress. A driver, a bundle and a
    /// type without a name are counted nowhere.
    [[nodiscard]] static RequiredSizes installationSizes(QV::PA::eProductType type, std::uint64_t installBytes);

private:
    RequiredSizes requiredSizes(ProductDownload const& download, bool supportsPreallocation) const;
    bool awaitsInstallation(ProductDownload const& download) const;
    RequiredSizes installPart(ProductDownload const& download) const;

    IEasyPAL const& m_pal;
    ProductDownloadsModel const& m_downloads;
    ProductInstallationsModel const& m_installations;
};

} // namespace qv::cloud::client
