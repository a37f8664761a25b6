#include "productdb/library/Lib.h"

#include "productdb/engine/Engine.h"
#include "productdb/library/StaticCommunicator.h"

#include <memory>

namespace QV::PA {
namespace {

constexpr auto kRequiredEngineVersion = qv::commons::toVersionNumberFromBoostVersion(1100016);

struct tLibrary
{
    /// Built first, so that it is still there when an exit without `Lib::deInit` destroys the layer.
    FY3::Engine& engine = FY3::Engine::get();
    std::unique_ptr<CommunicationLayer> layer;
    bool initialized = false;
};

tLibrary& library()
{
    static tLibrary s_library;
    return s_library;
}

template <typename Request>
eError ask(Request const& request)
{
    return library().initialized ? request(*library().layer) : ERROR_NOT_INITIALIZED;
}

} // namespace

eError Lib::init(FY3::PrivilegedPreferences privileged)
{
    auto& [engine, layer, initialized] = library();
    if (initialized) {
        return ERROR_NO_ERROR;
    }
    engine.setPrivilegedPreferences(std::move(privileged));

    if (!layer) {
        layer = std::make_unique<StaticCommunicator>();
    }
    if (auto const error = layer->init()) {
        return error;
    }
    if (auto const error = layer->connect()) {
        return error;
    }
    if (layer->checkEngineVersion(kRequiredEngineVersion) != ERROR_NO_ERROR) {
        return ERROR_ENGINE_VERSION;
    }
    initialized = true;
    return ERROR_NO_ERROR;
}

eError Lib::deInit()
{
    auto& [engine, layer, initialized] = library();
    if (!initialized) {
        return ERROR_NO_ERROR;
    }
    if (auto const error = layer->deInit()) {
        return error;
    }
    layer.reset();
    initialized = false;
    return ERROR_NO_ERROR;
}

void Lib::onTimerTick()
{
    if (auto const& layer = library().layer) {
        layer->onTimerTick();
    }
}

eError Lib::setProxySettings(std::string const& host, unsigned int port, bool persist)
{
    return ask([&](CommunicationLayer& layer) { return layer.setProxySettings(host, port, persist); });
}

eError Lib::getProduct(UPID const& upid, HProduct& product)
{
    return ask([&](CommunicationLayer& layer) { return layer.getProduct(upid, product); });
}

eError Lib::getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider)
{
    return ask([&](CommunicationLayer& layer) { return layer.getProduct(snpid, product, consider); });
}

eError Lib::getRelevantProducts(unsigned int appID, qv::commons::VersionNumber const& version,
                                std::vector<HProduct>& products, bool getSuperseded)
{
    return ask(
        [&](CommunicationLayer& layer) { return layer.getRelevantProducts(appID, version, products, getSuperseded); });
}

eError Lib::checkProductLocation(UPID const& upid, std::string const& path, eProductLocationValidity& validity)
{
    return ask([&](CommunicationLayer& layer) { return layer.checkProductLocation(upid, path, validity); });
}

eError Lib::checkProductLocation(SNPID const& snpid, std::string const& path, eProductLocationValidity& validity)
{
    return ask([&](CommunicationLayer& layer) { return layer.checkProductLocation(snpid, path, validity); });
}

eError Lib::addProducts(std::string const& path, std::vector<HProduct>& products)
{
    return ask([&](CommunicationLayer& layer) { return layer.addProducts(path, products); });
}

eError Lib::addProduct(SNPID const& snpid, std::string const& path, HProduct& product)
{
    return ask([&](CommunicationLayer& layer) { return layer.addProduct(snpid, path, product); });
}

eError Lib::getMetalinkUrl(qv::commons::DownloadID const& id, std::string& url)
{
    return ask([&](CommunicationLayer& layer) { return layer.updateGetMetalinkUrl(id, url); });
}

eError Lib::parseAndAddDownloadMetadata(std::string const& json)
{
    return ask([&](CommunicationLayer& layer) { return layer.parseAndAddDownloadMetadata(json); });
}

eError Lib::getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads)
{
    return ask([&](CommunicationLayer& layer) { return layer.getAvailableDownloads(type, downloads); });
}

eError Lib::getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                  std::vector<HUpdateInfo>& downloads)
{
    return ask([&](CommunicationLayer& layer) { return layer.getAvailableDownloads(type, products, downloads); });
}

eError Lib::startProductInfoScan(ClientBase* client, bool wait)
{
    return ask([&](CommunicationLayer& layer) { return layer.startProductInfoScan(client, wait); });
}

eError Lib::startProductInfoScan(ClientBase* client, std::string const& folder, bool wait)
{
    return ask([&](CommunicationLayer& layer) { return layer.startProductInfoScan(client, folder, wait); });
}

eError Lib::startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after, bool wait)
{
    return ask([&](CommunicationLayer& layer) { return layer.startProductScan(client, snpid, after, wait); });
}

eError Lib::startProductScan(ClientBase* client, UPID const& upid, eAfterProductScan after, bool wait)
{
    return ask([&](CommunicationLayer& layer) { return layer.startProductScan(client, upid, after, wait); });
}

} // namespace QV::PA
