#pragma once

#include "client/productstate/scans/IScans.h"
#include "client/productstate/scans/ScanHelperFactory.h"

#include <memory>

namespace qv::cloud::client {

class IEasyPAL;
class IHalvexAPIClient;
class ILogger;
class PAL;

/// Starts the product library's scans and waits for them. There is no time limit: the library reports the end of
/// every operation that it has started, and may call the client until then.
class Scans final : public IScans
{
public:
    Scans(PAL& pal, IEasyPAL& easyPal, IHalvexAPIClient& apiClient, ILogger& logger);

    [[nodiscard]] QV::PA::eError doProductInfoScan(std::string const& folder) const override;
    [[nodiscard]] QV::PA::eError doProductScan() const override;
    [[nodiscard]] QV::PA::eError doProductScan(commons::UPID const& upid) const override;
    [[nodiscard]] OwnedProductsScanResult doOwnedProductsScan(sdk::Session& session) const override;

private:
    PAL& m_pal;
    IEasyPAL& m_easyPal;
    IHalvexAPIClient& m_apiClient;
    ILogger& m_logger;
    std::unique_ptr<IScanHelperFactory> const m_factory;
};

} // namespace qv::cloud::client
