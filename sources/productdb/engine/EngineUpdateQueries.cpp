#include "productdb/engine/EngineQuery.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/json/Parser.h"
#include "productdb/database/products/ProductDB.h"
#include "productdb/database/updates/UM2Protocol.h"
#include "productdb/database/updates/UpdateDB.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>

namespace QV::FY3 {
namespace {

JSON::Array const* findArtifacts(JSON::Object const* root)
{
    auto const* body = root ? JSON::asObject(root->find("response_body")) : nullptr;
    return body ? JSON::asArray(body->find("artifacts")) : nullptr;
}

/// Names the product only by a UPID that reads as one, since the rest of the artifact may be anything.
void logLeftOut(JSON::Object const* artifact, SupportsLogging const& logger)
{
    auto const* text = artifact ? JSON::asText(artifact->find("upid")) : nullptr;
    try {
        auto const upid = text ? qv::commons::toUPID(*text) : qv::commons::UPID();
        if (!qv::commons::isNull(upid)) {
            logger.logFormatted(eLogError, "Could not read Update Info of {} from JSON server response",
                                qv::commons::toString(upid));
            return;
        }
    } catch (std::invalid_argument const&) {
        // Logged without a UPID.
    }
    logger.log("Could not read Update Info from JSON server response", eLogError);
}

std::vector<UpdateInfo2> readArtifacts(JSON::Array const& artifacts, SupportsLogging const& logger)
{
    auto const isNoDownloader = [](PA::DownloadFileSetInfo const& fileSet) {
        return fileSet.type != PA::eDownloadFileTypeDownloader;
    };

    std::vector<UpdateInfo2> records;
    for (auto const& element : artifacts.elements) {
        auto const* artifact = JSON::asObject(&element);
        auto record =
            artifact && !artifact->holdsUnreadable ? readUM2Protocol(*artifact, isNoDownloader) : std::nullopt;
        if (record) {
            records.push_back(std::move(*record));
        } else {
            logLeftOut(artifact, logger);
        }
    }
    return records;
}

} // namespace

PA::eError Engine::parseAndAddDownloadMetadata(std::string const& json)
{
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    JSON::Parser parser;
    // One entry that cannot be read must not cost the user every other download.
    if (!parser.processString(json, JSON::eMarkHolders)) {
        log("Invalid JSON format in Engine::updateUpdateDB", eLogError);
        return PA::ERROR_INVALID_ARGUMENT;
    }
    auto const* artifacts = findArtifacts(parser.getRootObject());
    if (!artifacts) {
        log("Invalid server response", eLogError);
        return PA::ERROR_INVALID_ARGUMENT;
    }
    auto const records = readArtifacts(*artifacts, *this);

    auto const gate = m_updateGate.hold(true);
    auto const updates = m_updateDB.lock();
    for (auto const& record : records) {
        updates->addUpdateInfo(record);
    }

    // Before the first product scan nothing counts as installed, and there is no scan to wait for.
    auto const products =
        enterProducts(true) == PA::ERROR_NO_ERROR ? m_productDB.lock() : PA::locked_access<ProductDB>();
    updates->postProcessUpdateList(
        [&](UPID const& upid) { return products ? ifInstalled(products->getProduct(upid)) : nullptr; });
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::getAvailableDownloads(PA::eDownloadType type, std::vector<DownloadID>& downloads, bool wait) const
{
    log("Engine::getAvailableDownloads", eLogCall);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (!m_updateGate.pass(wait)) {
        return PA::ERROR_ENGINE_BUSY;
    }
    m_updateDB.lock()->getAvailableDownloads(type, downloads);
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::getAvailableDownloads(PA::eDownloadType type, std::vector<PA::ProductWithVersion> const& products,
                                         std::vector<DownloadID>& downloads) const
{
    log("Engine::getAvailableDownloads", eLogCall);
    if (auto const error = passProductGate(true)) {
        return error;
    }
    m_updateGate.pass(true);
    auto const updates = m_updateDB.lock();
    auto const lock = m_productDB.lock();

    std::map<UPID, Product> assumed;
    for (auto const& [upid, version] : products) {
        if (auto const* info = m_productInfoDB->getKnownProduct(upid); info && !assumed.contains(upid)) {
            assumed.try_emplace(upid, info).first->second.setInstalledVersion(PA::eTargetStandalone, version);
        }
    }
    updates->getAvailableDownloads(type, downloads, [&](UPID const& upid) {
        auto const entry = assumed.find(upid);
        return entry != assumed.end() ? &entry->second : nullptr;
    });
    return PA::ERROR_NO_ERROR;
}

/// Runs `query` on the download's record, with the update mutex held. A null `name` leaves the logging to the caller.
template <typename Query>
PA::eError Engine::queryUpdate(char const* name, DownloadID const& id, bool wait, Query const& query) const
{
    if (name) {
        logFormatted(eLogCall, "Engine::{}", name);
    }
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (!m_updateGate.pass(wait)) {
        return PA::ERROR_ENGINE_BUSY;
    }
    auto const updates = m_updateDB.lock();
    UpdateInfo2 const* update = nullptr;
    if (auto const error = updates->getUpdate(id, update)) {
        return error;
    }
    return runQuery(query, *update);
}

PA::eError Engine::updateGetTitle(DownloadID const& id, std::string& title, bool wait) const
{
    return queryUpdate("updateGetTitle", id, wait, [&](UpdateInfo2 const& update) { title = update.title; });
}

PA::eError Engine::updateGetType(DownloadID const& id, PA::eDownloadType& type, bool wait) const
{
    return queryUpdate("updateGetType", id, wait, [&](UpdateInfo2 const& update) { type = update.type; });
}

PA::eError Engine::updateGetProducts(DownloadID const& id, std::vector<UPID>& products) const
{
    logFormatted(eLogCall, "Engine::updateGetProducts {}", toString(id));
    return queryUpdate(nullptr, id, false, [&](UpdateInfo2 const& update) {
        products.assign(update.products.begin(), update.products.end());
    });
}

PA::eError Engine::updateGetVersion(DownloadID const& id, VersionNumber& version, bool wait) const
{
    return queryUpdate("updateGetVersion", id, wait, [&](UpdateInfo2 const& update) { version = update.version; });
}

PA::eError Engine::updateGetReleaseDate(DownloadID const& id, std::string& date, bool wait) const
{
    return queryUpdate("updateGetDate", id, wait,
                       [&](UpdateInfo2 const& update) { date = getLocalizedDate(update.releaseDate); });
}

PA::eError Engine::updateGetSize(DownloadID const& id, std::uint64_t& size, bool wait) const
{
    return queryUpdate("updateGetSize", id, wait, [&](UpdateInfo2 const& update) { size = update.totalSize; });
}

PA::eError Engine::updateGetInfo(DownloadID const& id, std::string& info, bool wait) const
{
    return queryUpdate("updateGetInfo", id, wait, [&](UpdateInfo2 const& update) { info = update.info; });
}

PA::eError Engine::updateGetIcon(DownloadID const& id, UIA::Picture const*& icon, bool wait)
{
    return queryUpdate("updateGetIcon", id, wait, [&](UpdateInfo2 const& update) {
        if (update.products.size() == 1) {
            return productGetImage(*update.products.begin(), PA::eImageIcon, icon, true);
        }
        icon = nullptr;
        return PA::ERROR_NO_ERROR;
    });
}

PA::eError Engine::updateGetFiles(DownloadID const& id, std::vector<std::string>& files, bool wait) const
{
    return queryUpdate("updateGetFiles", id, wait, [&](UpdateInfo2 const& update) {
        files.clear();
        std::ranges::transform(update.fileSets, std::back_inserter(files), &PA::DownloadFileSetInfo::targetFile);
    });
}

PA::eError Engine::updateGetUPID(DownloadID const& id, UPID& upid, bool wait) const
{
    // The reader rejects an artifact without a product.
    return queryUpdate("updateGetUPID", id, wait, [&](UpdateInfo2 const& update) { upid = *update.products.begin(); });
}

PA::eError Engine::updateGetMetalinkUrl(DownloadID const& id, std::string& url, bool wait) const
{
    return queryUpdate("updateGetMetalinkUrl", id, wait, [&](UpdateInfo2 const& update) {
        if (update.fileSets.size() != 1) {
            return PA::ERROR_INVALID_ARGUMENT;
        }
        url = GP::StringUtil::toAscii(update.fileSets.front().url);
        return PA::ERROR_NO_ERROR;
    });
}

PA::eError Engine::updateGetFileSetInfos(DownloadID const& id, std::vector<PA::DownloadFileSetInfo>& fileSets,
                                         bool wait) const
{
    return queryUpdate("updateGetFileSetInfos", id, wait,
                       [&](UpdateInfo2 const& update) { fileSets = update.fileSets; });
}

std::string Engine::getLocalizedDate(boost::gregorian::date const& date, std::string const& /*format*/)
{
    if (date.is_special()) {
        return "--";
    }
    return fmt::format("{:04d}-{:02d}-{:02d}", static_cast<int>(date.year()), date.month().as_number(),
                       date.day().as_number());
}

} // namespace QV::FY3
