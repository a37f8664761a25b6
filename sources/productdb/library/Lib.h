#pragma once

#include "productdb/common/ClientBase.h"
#include "productdb/database/products/PrivilegedPreferences.h"
#include "productdb/library/HProduct.h"
#include "productdb/library/HUpdateInfo.h"

#include <string>
#include <vector>

namespace QV::PA {

/// The entry to the product library. Nothing throws; outside `init` and `deInit` requests give `ERROR_NOT_INITIALIZED`.
///
/// Call those two while no other thread uses the library. The requests are safe to make from any thread.
class Lib final
{
public:
    using UPID = qv::commons::UPID;

    Lib() = delete;

    /// Starts the engine, which writes the preferences of all users through `privileged`. Those functions are called
    /// with the engine locked, so they must not depend on a thread that may itself be asking the library.
    static eError init(FY3::PrivilegedPreferences privileged = {});
    static eError deInit();

    /// Hands the messages of running scans to their clients. Only ever called by one thread.
    static void onTimerTick();

    static eError setProxySettings(std::string const& host, unsigned int port, bool persist);
    static eError getProduct(UPID const& upid, HProduct& product);
    static eError getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider);
    static eError getRelevantProducts(unsigned int appID, qv::commons::VersionNumber const& version,
                                      std::vector<HProduct>& products, bool getSuperseded);
    static eError checkProductLocation(UPID const& upid, std::string const& path, eProductLocationValidity& validity);
    static eError checkProductLocation(SNPID const& snpid, std::string const& path, eProductLocationValidity& validity);
    static eError addProducts(std::string const& path, std::vector<HProduct>& products);
    static eError addProduct(SNPID const& snpid, std::string const& path, HProduct& product);
    static eError getMetalinkUrl(qv::commons::DownloadID const& id, std::string& url);
    static eError parseAndAddDownloadMetadata(std::string const& json);
    static eError getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads);
    static eError getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                        std::vector<HUpdateInfo>& downloads);
    static eError startProductInfoScan(ClientBase* client, bool wait);
    static eError startProductInfoScan(ClientBase* client, std::string const& folder, bool wait);
    static eError startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after, bool wait);
    static eError startProductScan(ClientBase* client, UPID const& upid, eAfterProductScan after, bool wait);
};

} // namespace QV::PA
