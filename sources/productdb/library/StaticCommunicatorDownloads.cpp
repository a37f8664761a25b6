#include "productdb/library/StaticCommunicatorRequest.h"

// The downloads that the cloud offers, and what each holds.
namespace QV::PA {

using FY3::Engine;

eError StaticCommunicator::parseAndAddDownloadMetadata(std::string const& json)
{
    return forward([&](Engine& engine) { return engine.parseAndAddDownloadMetadata(json); });
}

eError StaticCommunicator::getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads)
{
    return collect<DownloadID>(
        downloads, eAppend, [&](Engine& engine, auto& ids) { return engine.getAvailableDownloads(type, ids, kWait); });
}

eError StaticCommunicator::getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                                 std::vector<HUpdateInfo>& downloads)
{
    return collect<DownloadID>(downloads, eAppend, [&](Engine& engine, auto& ids) {
        return engine.getAvailableDownloads(type, products, ids);
    });
}

eError StaticCommunicator::updateGetTitle(DownloadID const& id, std::string& title)
{
    return forward([&](Engine& engine) { return engine.updateGetTitle(id, title, kWait); });
}

eError StaticCommunicator::updateGetType(DownloadID const& id, eDownloadType& type)
{
    return forward([&](Engine& engine) { return engine.updateGetType(id, type, kWait); });
}

eError StaticCommunicator::updateGetProducts(DownloadID const& id, std::vector<HProduct>& products)
{
    return collect<UPID>(products, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.updateGetProducts(id, ids); });
}

eError StaticCommunicator::updateGetVersion(DownloadID const& id, VersionNumber& version)
{
    return forward([&](Engine& engine) { return engine.updateGetVersion(id, version, kWait); });
}

eError StaticCommunicator::updateGetReleaseDate(DownloadID const& id, std::string& date)
{
    return forward([&](Engine& engine) { return engine.updateGetReleaseDate(id, date, kWait); });
}

eError StaticCommunicator::updateGetSize(DownloadID const& id, std::uint64_t& size)
{
    return forward([&](Engine& engine) { return engine.updateGetSize(id, size, kWait); });
}

eError StaticCommunicator::updateGetInfo(DownloadID const& id, std::string& info)
{
    return forward([&](Engine& engine) { return engine.updateGetInfo(id, info, kWait); });
}

eError StaticCommunicator::updateGetIcon(DownloadID const& id, UIA::Picture const*& icon)
{
    return forward([&](Engine& engine) { return engine.updateGetIcon(id, icon, kWait); });
}

eError StaticCommunicator::updateGetFiles(DownloadID const& id, std::vector<std::string>& files)
{
    return forward([&](Engine& engine) { return engine.updateGetFiles(id, files, kWait); });
}

eError StaticCommunicator::updateGetUPID(DownloadID const& id, UPID& upid)
{
    return forward([&](Engine& engine) { return engine.updateGetUPID(id, upid, kWait); });
}

eError StaticCommunicator::updateGetMetalinkUrl(DownloadID const& id, std::string& url)
{
    return forward([&](Engine& engine) { return engine.updateGetMetalinkUrl(id, url, kWait); });
}

eError StaticCommunicator::updateGetFileSetInfos(DownloadID const& id, std::vector<DownloadFileSetInfo>& fileSets)
{
    return forward([&](Engine& engine) { return engine.updateGetFileSetInfos(id, fileSets, kWait); });
}

} // namespace QV::PA
