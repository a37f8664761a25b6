#include "client/productlibrary/EasyPAL.h"

#include "client/productlibrary/PAL.h"
#include "client/productlibrary/PALLogger.h"
#include "libs/commons/CatalogueConstants.h"
#include "productdb/common/AuthAppID.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>
#include <map>

namespace qv::cloud::client {

using namespace QV::PA;
using commons::UPID;

namespace {

eError lookUp(PAL const& pal, UPID const& upid, HProduct& product)
{
    return pal.getProduct(upid, product);
}

eError lookUp(PAL const& pal, SNPID const& snpid, HProduct& product)
{
    return pal.getProduct(snpid, product, eConsiderKnown);
}

std::string describe(UPID const& upid)
{
    return "upid " + toString(upid);
}

std::string describe(SNPID const& snpid)
{
    return "snpid " + snpid.toString();
}

std::string textOrEmpty(HProduct const& product, eError (HProduct::*accessor)(std::string&) const)
{
    std::string text;
    return (product.*accessor)(text) == ERROR_NO_ERROR ? text : std::string();
}

eError getEngineName(HProduct const& product, std::string& name)
{
    auto type = eProductTypeUnknown;
    if (auto const error = product.getType(type)) {
        return error;
    }
    unsigned int engineId = 0;
    if ((type != eProductTypeUnknown && type != eProductTypeContent)
        || product.getPoweredBy(engineId) != ERROR_NO_ERROR) {
        return ERROR_NO_ERROR;
    }

    auto const engine = std::ranges::find(commons::s_engineNames, static_cast<int>(engineId), &commons::EngineName::id);
    if (engine == commons::s_engineNames.end()) {
        return ERROR_UNKNOWN;
    }
    name = engine->name;
    return ERROR_NO_ERROR;
}

bool isPoweredByTessaro(HProduct const& product)
{
    std::string engine;
    return getEngineName(product, engine) == ERROR_NO_ERROR && engine == commons::s_tessaroEngineName;
}

eError readSpecificValue(HProduct const& product, unsigned int index, ProductSpecificValues& values)
{
    std::string key;
    if (std::string text; product.getProductSpecificKeyAndStringValue(index, key, text) == ERROR_NO_ERROR) {
        values.insert_or_assign(key, text);
        return ERROR_NO_ERROR;
    }
    int number = 0;
    auto const error = product.getProductSpecificKeyAndIntValue(index, key, number);
    if (!error) {
        values.insert_or_assign(key, number);
    }
    return error;
}

/// Callers collect thousands of products in one list, so that is walked once and never indexed.
void appendMissing(std::vector<UPID> const& candidates, std::vector<UPID>& upids)
{
    std::set<UPID> missing(candidates.begin(), candidates.end());
    for (auto const& upid : upids) {
        missing.erase(upid);
    }
    std::ranges::copy_if(candidates, std::back_inserter(upids),
                         [&](UPID const& upid) { return missing.erase(upid) != 0; });
}

std::map<UPID, std::set<UPID>> makePlayersPerBundle()
{
    std::map<UPID, std::set<UPID>> playersPerBundle;
    for (auto const& [bundle, players] : commons::s_bundlePlayers) {
        playersPerBundle[bundle].insert(players.begin(), players.end());
        playersPerBundle[bundle].erase(UPID());
    }
    return playersPerBundle;
}

} // namespace

EasyPAL::EasyPAL(PAL& pal, PALLogger& logger)
    : m_pal(pal)
    , m_logger(logger)
{
}

template <typename Id>
eError EasyPAL::report(char const* name, Id const& id, eError error) const
{
    if (error) {
        m_logger.logWarning(fmt::format("PAL {} error for {}: {}", name, describe(id), toString(error)));
    }
    return error;
}

eError EasyPAL::report(char const* name, eError error) const
{
    if (error) {
        m_logger.logWarning(fmt::format("PAL {} error: {}", name, toString(error)));
    }
    return error;
}

template <typename Id, typename Use>
eError EasyPAL::withProduct(Id const& id, Use const& use) const
{
    HProduct product;
    auto const error = report("getProduct", id, lookUp(m_pal, id, product));
    return error ? error : use(product);
}

template <typename Id, typename Accessor>
eError EasyPAL::ask(char const* name, Id const& id, Accessor const& accessor) const
{
    return withProduct(id, [&](HProduct& product) { return report(name, id, accessor(product)); });
}

eError EasyPAL::getMembersWithoutPlayers(HProduct const& bundle, std::vector<UPID>& members) const
{
    m_logger.logDebug("Expanding bundle for upid " + toString(bundle.upid()));
    std::vector<HProduct> handles;
    if (auto const error = report("getBundleMembers", bundle.upid(), bundle.getBundleMembers(handles))) {
        return error;
    }
    std::ranges::transform(handles, std::back_inserter(members), &HProduct::upid);

    auto const& players = playersInBundle(bundle.upid());
    m_logger.logDebug(fmt::format("  Removing players from bundle. Number of bundle members: {}", members.size()));
    std::erase_if(members, [&](UPID const& member) { return players.contains(member); });
    m_logger.logDebug(fmt::format("  Removed players from bundle. Number of bundle members: {}", members.size()));
    return ERROR_NO_ERROR;
}

eError EasyPAL::expandProductBundle(UPID const& upid, std::vector<UPID>& upids) const
{
    return expandProductBundles(upid, upids);
}

eError EasyPAL::expandProductBundles(UPID const& upid, std::vector<UPID>& upids) const
{
    return withProduct(upid, [&](HProduct const& product) {
        bool bundle = false;
        if (auto const error = report("isBundle", upid, product.isBundle(bundle))) {
            return error;
        }
        std::vector<UPID> expanded;
        if (!bundle) {
            expanded.push_back(upid);
        } else if (auto const error = getMembersWithoutPlayers(product, expanded)) {
            return error;
        }
        appendMissing(expanded, upids);
        return ERROR_NO_ERROR;
    });
}

eError EasyPAL::getProductInfo(UPID const& upid, ProductInfo& info) const
{
    return withProduct(upid, [&](HProduct const& product) {
        std::string displayName;
        if (auto const error = report("getDisplayName", upid, product.getDisplayName(displayName))) {
            return error;
        }
        auto const company = textOrEmpty(product, &HProduct::getCompany);
        auto const vendor = textOrEmpty(product, &HProduct::getVendor);
        info = {.upid = upid,
                .displayName = displayName,
                .company = company,
                .vendor = vendor.empty() ? company : vendor,
                .website = textOrEmpty(product, &HProduct::getWebsite),
                .poweredBy = isPoweredByTessaro(product) ? std::string(commons::s_tessaroEngineName) : std::string()};
        return ERROR_NO_ERROR;
    });
}

eError EasyPAL::getProductName(UPID const& upid, std::string& name) const
{
    return ask("getProductName", upid, [&](HProduct const& product) { return product.getProductName(name); });
}

eError EasyPAL::getDisplayName(SNPID const& snpid, std::string& name) const
{
    return ask("getDisplayName", snpid, [&](HProduct const& product) { return product.getDisplayName(snpid, name); });
}

eError EasyPAL::getDisplayName(UPID const& upid, std::string& name) const
{
    return ask("getDisplayName", upid, [&](HProduct const& product) { return product.getDisplayName(name); });
}

eError EasyPAL::getUPID(SNPID const& snpid, UPID& upid) const
{
    return withProduct(snpid, [&](HProduct const& product) {
        upid = product.upid();
        return ERROR_NO_ERROR;
    });
}

eError EasyPAL::getSNPID(UPID const& upid, SNPID& snpid) const
{
    return ask("getSNPID", upid, [&](HProduct const& product) { return product.getSNPID(snpid); });
}

eError EasyPAL::isBundle(UPID const& upid, bool& bundle) const
{
    return ask("isBundle", upid, [&](HProduct const& product) { return product.isBundle(bundle); });
}

eError EasyPAL::isBundle(SNPID const& snpid, bool& bundle) const
{
    return ask("isBundle", snpid, [&](HProduct const& product) { return product.isBundle(bundle); });
}

eError EasyPAL::isOemProduct(UPID const& upid, bool& oem) const
{
    return withProduct(upid, [&](HProduct const& product) {
        oem = isOemProduct(textOrEmpty(product, &HProduct::getVendor), textOrEmpty(product, &HProduct::getCompany));
        return ERROR_NO_ERROR;
    });
}

bool EasyPAL::isOemProduct(std::string const& vendor, std::string const& company) const
{
    return (vendor.empty() ? company : vendor) != commons::s_makerCompany;
}

std::set<UPID> const& EasyPAL::playersInBundle(UPID const& bundle) const
{
    static auto const playersPerBundle = makePlayersPerBundle();
    static std::set<UPID> const emptySet;
    auto const entry = playersPerBundle.find(bundle);
    return entry != playersPerBundle.end() ? entry->second : emptySet;
}

eError EasyPAL::getProductType(UPID const& upid, eProductType& type) const
{
    return ask("getProductType", upid, [&](HProduct const& product) { return product.getType(type); });
}

bool EasyPAL::isKnownProduct(UPID const& upid) const
{
    HProduct product;
    return lookUp(m_pal, upid, product) == ERROR_NO_ERROR;
}

bool EasyPAL::isKnownProduct(SNPID const& snpid) const
{
    HProduct product;
    return lookUp(m_pal, snpid, product) == ERROR_NO_ERROR;
}

eError EasyPAL::getInternalName(UPID const& upid, std::string& name) const
{
    return ask("getInternalName", upid, [&](HProduct const& product) { return product.getInternalName(name); });
}

eError EasyPAL::getBinaryName(UPID const& upid, eTarget target, std::string& name) const
{
    return ask("getBinaryName", upid, [&](HProduct const& product) { return product.getBinaryName(target, name); });
}

eError EasyPAL::getInstalledVersion(UPID const& upid, eTarget target, commons::VersionNumber& version) const
{
    return ask("getInstalledVersion", upid,
               [&](HProduct const& product) { return product.getInstalledVersion(target, version); });
}

eError EasyPAL::getCompany(UPID const& upid, std::string& company) const
{
    return ask("getCompany", upid, [&](HProduct const& product) { return product.getCompany(company); });
}

eError EasyPAL::getCompany(SNPID const& snpid, std::string& company) const
{
    return ask("getCompany", snpid, [&](HProduct const& product) { return product.getCompany(company); });
}

eError EasyPAL::getVendor(UPID const& upid, std::string& vendor) const
{
    return ask("getVendor", upid, [&](HProduct const& product) { return product.getVendor(vendor); });
}

eError EasyPAL::getWebsite(UPID const& upid, std::string& website) const
{
    return ask("getWebsite", upid, [&](HProduct const& product) { return product.getWebsite(website); });
}

eError EasyPAL::setContentDir(UPID const& upid, boost::filesystem::path const& folder) const
{
    return ask("setContentDir", upid, [&](HProduct& product) { return product.setContentDir(folder); });
}

eError EasyPAL::setInstallDir(UPID const& upid, eTarget target, boost::filesystem::path const& folder) const
{
    return ask("setInstalledDir", upid, [&](HProduct& product) { return product.setInstallDir(target, folder); });
}

eError EasyPAL::getRegistryKey(UPID const& upid, std::string& key) const
{
    return ask("getRegistryKey", upid, [&](HProduct const& product) { return product.getRegistryKey(key); });
}

eError EasyPAL::getContentDir(UPID const& upid, std::string& folder) const
{
    return ask("getContentDir", upid, [&](HProduct const& product) { return product.getContentDir(folder); });
}

eError EasyPAL::getInstallDir(UPID const& upid, eTarget target, std::string& folder) const
{
    return ask("getInstallDir", upid, [&](HProduct const& product) { return product.getInstallDir(target, folder); });
}

eError EasyPAL::getRelevantProducts(std::vector<UPID>& upids) const
{
    constexpr bool includeSuperseded = true;
    std::vector<HProduct> products;
    if (auto const error = m_pal.getRelevantProducts(QV::FY3::eAuthAppPortavo, {}, products, includeSuperseded)) {
        return report("getRelevantProducts", error);
    }
    std::ranges::transform(products, std::back_inserter(upids), &HProduct::upid);
    return ERROR_NO_ERROR;
}

eError EasyPAL::getMetalinkUrl(commons::DownloadID const& id, std::string& url) const
{
    return report("getMetalinkUrl", m_pal.getMetalinkUrl(id, url));
}

eError EasyPAL::setProxySettings(std::string const& host, unsigned int port, bool persist) const
{
    return report("setProxySettings", m_pal.setProxySettings(host, port, persist));
}

eError EasyPAL::parseAndAddDownloadMetadata(std::string const& json) const
{
    return report("parseAndAddDownloadMetadata", m_pal.parseAndAddDownloadMetadata(json));
}

eError EasyPAL::getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads) const
{
    return report("getAvailableDownloads", m_pal.getAvailableDownloads(type, downloads));
}

eError EasyPAL::getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                      std::vector<HUpdateInfo>& downloads) const
{
    return report("getAvailableDownloads", m_pal.getAvailableDownloads(type, products, downloads));
}

eError EasyPAL::checkProductLocation(UPID const& upid, std::string const& folder,
                                     eProductLocationValidity& validity) const
{
    return report("checkProductLocation", m_pal.checkProductLocation(upid, folder, validity));
}

eError EasyPAL::checkProductLocation(SNPID const& snpid, std::string const& folder,
                                     eProductLocationValidity& validity) const
{
    return report("checkProductLocation", m_pal.checkProductLocation(snpid, folder, validity));
}

eError EasyPAL::addProduct(SNPID const& snpid, std::string const& folder) const
{
    HProduct product;
    return report("addProduct", snpid, m_pal.addProduct(snpid, folder, product));
}

eError EasyPAL::getProductSpecificValues(UPID const& upid, ProductSpecificValues& values) const
{
    return withProduct(upid, [&](HProduct const& product) {
        int count = 0;
        auto error = product.getNumProductSpecificValues(count);
        for (int index = 0; !error && index < count; ++index) {
            error = readSpecificValue(product, static_cast<unsigned int>(index), values);
        }
        return error;
    });
}

eError EasyPAL::poweredBy(UPID const& upid, std::string& name) const
{
    return withProduct(upid, [&](HProduct const& product) { return getEngineName(product, name); });
}

} // namespace qv::cloud::client
