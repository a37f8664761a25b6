#include "client/productlibrary/TheRealPAL.h"

#include "productdb/library/Lib.h"

#include <chrono>

namespace qv::cloud::client {

using namespace QV::PA;

namespace {

constexpr std::chrono::milliseconds tickPeriod{80};

/// A client learns of the end of its scan from the finished message.
constexpr bool waitForScan = false;

void tick(std::stop_token const& stop)
{
    while (!stop.stop_requested()) {
        std::this_thread::sleep_for(tickPeriod);
        Lib::onTimerTick();
    }
}

} // namespace

TheRealPAL::TheRealPAL()
    : m_tickThread(tick)
{
}

eError TheRealPAL::setProxySettings(std::string const& host, unsigned int port, bool persist) const
{
    return Lib::setProxySettings(host, port, persist);
}

eError TheRealPAL::getProduct(commons::UPID const& upid, HProduct& product) const
{
    return Lib::getProduct(upid, product);
}

eError TheRealPAL::getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider) const
{
    return Lib::getProduct(snpid, product, consider);
}

eError TheRealPAL::getMetalinkUrl(commons::DownloadID const& id, std::string& url) const
{
    return Lib::getMetalinkUrl(id, url);
}

eError TheRealPAL::startProductInfoScan(ClientBase* client) const
{
    return Lib::startProductInfoScan(client, waitForScan);
}

eError TheRealPAL::startProductInfoScan(ClientBase* client, std::string const& folder) const
{
    return Lib::startProductInfoScan(client, folder, waitForScan);
}

eError TheRealPAL::startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after) const
{
    return Lib::startProductScan(client, snpid, after, waitForScan);
}

eError TheRealPAL::startProductScan(ClientBase* client, commons::UPID const& upid, eAfterProductScan after) const
{
    return Lib::startProductScan(client, upid, after, waitForScan);
}

eError TheRealPAL::getRelevantProducts(unsigned int appId, commons::VersionNumber const& appVersion,
                                       std::vector<HProduct>& products, bool inclusive) const
{
    return Lib::getRelevantProducts(appId, appVersion, products, inclusive);
}

eError TheRealPAL::checkProductLocation(commons::UPID const& upid, std::string const& folder,
                                        eProductLocationValidity& validity) const
{
    return Lib::checkProductLocation(upid, folder, validity);
}

eError TheRealPAL::checkProductLocation(SNPID const& snpid, std::string const& folder,
                                        eProductLocationValidity& validity) const
{
    return Lib::checkProductLocation(snpid, folder, validity);
}

eError TheRealPAL::getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads) const
{
    return Lib::getAvailableDownloads(type, downloads);
}

eError TheRealPAL::getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                         std::vector<HUpdateInfo>& downloads) const
{
    return Lib::getAvailableDownloads(type, products, downloads);
}

eError TheRealPAL::parseAndAddDownloadMetadata(std::string const& json) const
{
    return Lib::parseAndAddDownloadMetadata(json);
}

eError TheRealPAL::addProduct(SNPID const& snpid, std::string const& folder, HProduct& product) const
{
    return Lib::addProduct(snpid, folder, product);
}

eError TheRealPAL::addProducts(std::string const& folder, std::vector<HProduct>& products) const
{
    return Lib::addProducts(folder, products);
}

} // namespace qv::cloud::client
