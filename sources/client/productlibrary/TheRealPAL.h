#pragma once

#include "client/productlibrary/PAL.h"

#include <thread>

namespace qv::cloud::client {

/// `PAL` over the product library. It owns the tick thread, on which the clients of scans receive their messages, so
/// they must not wait for a scan there. Create it after `Lib::init` and destroy it before `Lib::deInit`.
class TheRealPAL final : public PAL
{
public:
    /// @throws std::system_error if the thread cannot be started.
    TheRealPAL();

    eError setProxySettings(std::string const& host, unsigned int port, bool persist) const override;
    eError getProduct(commons::UPID const& upid, QV::PA::HProduct& product) const override;
    eError getProduct(QV::PA::SNPID const& snpid, QV::PA::HProduct& product,
                      QV::PA::eConsiderForGetProduct consider) const override;
    eError getMetalinkUrl(commons::DownloadID const& id, std::string& url) const override;
    eError startProductInfoScan(QV::PA::ClientBase* client) const override;
    eError startProductInfoScan(QV::PA::ClientBase* client, std::string const& folder) const override;
    eError startProductScan(QV::PA::ClientBase* client, QV::PA::SNPID const& snpid,
                            QV::PA::eAfterProductScan after) const override;
    eError startProductScan(QV::PA::ClientBase* client, commons::UPID const& upid,
                            QV::PA::eAfterProductScan after) const override;
    eError getRelevantProducts(unsigned int appId, commons::VersionNumber const& appVersion,
                               std::vector<QV::PA::HProduct>& products, bool inclusive) const override;
    eError checkProductLocation(commons::UPID const& upid, std::string const& folder,
                                QV::PA::eProductLocationValidity& validity) const override;
    eError checkProductLocation(QV::PA::SNPID const& snpid, std::string const& folder,
                                QV::PA::eProductLocationValidity& validity) const override;
    eError getAvailableDownloads(QV::PA::eDownloadType type,
                                 std::vector<QV::PA::HUpdateInfo>& downloads) const override;
    eError getAvailableDownloads(QV::PA::eDownloadType type, std::vector<QV::PA::ProductWithVersion> const& products,
                                 std::vector<QV::PA::HUpdateInfo>& downloads) const override;
    eError parseAndAddDownloadMetadata(std::string const& json) const override;
    eError addProduct(QV::PA::SNPID const& snpid, std::string const& folder, QV::PA::HProduct& product) const override;
    eError addProducts(std::string const& folder, std::vector<QV::PA::HProduct>& products) const override;

private:
    /// Stopped and joined by its destructor, so no tick runs once this object is gone.
    std::jthread m_tickThread;
};

} // namespace qv::cloud::client
