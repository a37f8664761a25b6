#pragma once

#include "productdb/common/SupportsLogging.h"
#include "productdb/database/updates/UpdateDB.h"

#include <unordered_map>
#include <vector>

namespace QV::FY3 {

/// Thins an index of downloads out to the available ones, without changing any record. Made for one run.
class UpdateDB::UpdateFilter final : public SupportsLogging
{
public:
    UpdateFilter(tIndex& downloads, InstalledProductsProvider const& installedProducts);

    void postProcessUpdateList();

private:
    using tDownloadsByProduct = std::unordered_map<qv::commons::UPID, std::vector<qv::commons::DownloadID>>;

    /// Visits the downloads in the order of their ids. One that fails is erased at once, so later ones miss it.
    template <typename Check>
    void runStep(int step, Check const& passes);

    void removeInapplicable();
    void removeOutdated();
    void removeUnresolvable();

    /// An entry for each product on which a download depends.
    [[nodiscard]] tDownloadsByProduct downloadsOfDependencies() const;
    [[nodiscard]] bool isInstalled(UpdateInfo2::Dependency const& dependency) const;
    [[nodiscard]] bool isDownloadable(UpdateInfo2::Dependency const& dependency,
                                      tDownloadsByProduct const& downloadsByProduct) const;
    [[nodiscard]] bool updatesAnOlderInstallation(UpdateInfo2 const& update) const;

    /// Logs the reason if `passed` is false, and hands `passed` back.
    bool expect(bool passed, char const* reason, unsigned int level) const;

    tIndex& m_downloads;
    InstalledProductsProvider const& m_installedProducts;
};

} // namespace QV::FY3
