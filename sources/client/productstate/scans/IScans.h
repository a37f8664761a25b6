#pragma once

#include "libs/commons/UPID.h"
#include "productdb/common/Error.h"
#include "sdk/Session.h"

#include <set>
#include <string>
#include <vector>

namespace qv::cloud::client {

struct OwnedProductsScanResult
{
    /// Everything that is owned directly or as a member of a bundle, but no bundle itself.
    std::set<commons::UPID> products;
    /// The items as they were bought, bundles and single products alike, as far as the product library knows them.
    std::vector<commons::UPID> bundles;
};

/// The scans as plain calls, each of which blocks until its scan has ended. Safe to call from any thread but the
/// product library's tick thread, which is the one that reports the end.
class IScans
{
public:
    virtual ~IScans() = default;

    /// An empty folder stands for the library's default location.
    [[nodiscard]] virtual QV::PA::eError doProductInfoScan(std::string const& folder) const = 0;
    [[nodiscard]] virtual QV::PA::eError doProductScan() const = 0;
    [[nodiscard]] virtual QV::PA::eError doProductScan(commons::UPID const& upid) const = 0;
    [[nodiscard]] virtual OwnedProductsScanResult doOwnedProductsScan(sdk::Session& session) const = 0;
};

} // namespace qv::cloud::client
