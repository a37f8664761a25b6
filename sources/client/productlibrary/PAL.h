#pragma once

#include "productdb/common/ClientBase.h"
#include "productdb/library/HProduct.h"
#include "productdb/library/HUpdateInfo.h"

#include <string>
#include <vector>

namespace qv::cloud::client {

/// The product library as the application sees it. Scans are started here; questions go through `IEasyPAL`.
/// Safe to call from any thread.
class PAL
{
public:
    using eError = QV::PA::eError;

    virtual ~PAL() = default;

    virtual eError setProxySettings(std::string const& host, unsigned int port, bool persist) const = 0;
    virtual eError getProduct(commons::UPID const& upid, QV::PA::HProduct& product) const = 0;
    virtual eError getProduct(QV::PA::SNPID const& snpid, QV::PA::HProduct& product,
                              QV::PA::eConsiderForGetProduct consider) const = 0;
    virtual eError getMetalinkUrl(commons::DownloadID const& id, std::string& url) const = 0;

    /// After a successful start the client receives the scan's messages on the tick thread, and must stay alive until
    /// the finished one. After a failed start it receives none. `folder` is a POSIX path.
    virtual eError startProductInfoScan(QV::PA::ClientBase* client) const = 0;
    virtual eError startProductInfoScan(QV::PA::ClientBase* client, std::string const& folder) const = 0;
    /// The null SNPID scans all products.
    virtual eError startProductScan(QV::PA::ClientBase* client, QV::PA::SNPID const& snpid,
                                    QV::PA::eAfterProductScan after) const = 0;
    virtual eError startProductScan(QV::PA::ClientBase* client, commons::UPID const& upid,
                                    QV::PA::eAfterProductScan after) const = 0;

    virtual eError getRelevantProducts(unsigned int appId, commons::VersionNumber const& appVersion,
                                       std::vector<QV::PA::HProduct>& products, bool inclusive) const = 0;

    /// Here and in `addProduct` and `addProducts`, `folder` is the colon path of the library file.
    virtual eError checkProductLocation(commons::UPID const& upid, std::string const& folder,
                                        QV::PA::eProductLocationValidity& validity) const = 0;
    virtual eError checkProductLocation(QV::PA::SNPID const& snpid, std::string const& folder,
                                        QV::PA::eProductLocationValidity& validity) const = 0;

    virtual eError getAvailableDownloads(QV::PA::eDownloadType type,
                                         std::vector<QV::PA::HUpdateInfo>& downloads) const = 0;
    virtual eError getAvailableDownloads(QV::PA::eDownloadType type,
                                         std::vector<QV::PA::ProductWithVersion> const& products,
                                         std::vector<QV::PA::HUpdateInfo>& downloads) const = 0;
    virtual eError parseAndAddDownloadMetadata(std::string const& json) const = 0;

    virtual eError addProduct(QV::PA::SNPID const& snpid, std::string const& folder,
                              QV::PA::HProduct& product) const = 0;
    virtual eError addProducts(std::string const& folder, std::vector<QV::PA::HProduct>& products) const = 0;
};

} // namespace qv::cloud::client
