#include "productdb/database/products/Product.h"

#include "libs/commons/CatalogueConstants.h"
#include "libs/filesystem/HfsPath.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/products/EngineCfg.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

constexpr char kUnitTestsPrefix[] = "com.fy3-unittests.";
constexpr char kWebsiteRoot[] = "http://www.velmora.example/";

ProductInfo const& emptyInfo()
{
    static ProductInfo const info;
    return info;
}

std::string defaultShopLink(ProductInfo const& info)
{
    if (auto const& family = info.getProductFamily().name; !family.empty()) {
        return kWebsiteRoot + family + "pricing";
    }
    if (info.getCompany() == qv::commons::s_makerCompany) {
        return kWebsiteRoot + std::string("products");
    }

    constexpr auto longestScheme = std::string_view("https://").size();
    auto const& website = info.getWebsite();
    return website.substr(0, website.find('/', longestScheme));
}

template <typename T>
bool readDefault(ProductInfo const& info, std::string const& key, T& value)
{
    auto const& defaults = info.getProductSpecificValues();
    auto const entry = defaults.find(key);
    auto const* held = entry != defaults.end() ? std::get_if<T>(&entry->second) : nullptr;
    if (held) {
        value = *held;
    }
    return held != nullptr;
}

} // namespace

Product::Product(ProductInfo const* info, PrivilegedPreferences privileged)
    : m_pHint(info)
    , m_pFlavour(&getInfo())
    , m_privileged(std::move(privileged))
{
    if (!info) {
        log("Product::Product: NULL ptr passed!", eLogError);
        return;
    }
    if (EngineCfg::isUnitTestsMode()) {
        m_regKeyPrefix = kUnitTestsPrefix;
    }
    m_regKey = m_regKeyPrefix + info->getRegKey();
}

ProductInfo const& Product::getInfo() const
{
    return m_pHint ? *m_pHint : emptyInfo();
}

bool Product::isReallyInstalled(bool includeFactoryLibraries) const
{
    return m_installState == eInstalled || (includeFactoryLibraries && m_installState == eFactoryLibrary);
}

bool Product::isUpgradeable() const
{
    return m_pFlavour->getFlavourValue({}) < getInfo().getMaxFlavourValue();
}

std::string const& Product::getDisplayName() const
{
    return m_bUseInternalName && m_pFlavour == m_pHint ? m_pHint->getInternalName() : m_pFlavour->getName();
}

std::string Product::getDisplayName(PA::SNPID const& snpid) const
{
    auto const* flavour = snpid.isNull() ? nullptr : getInfo().getFlavour(snpid);
    return flavour ? flavour->getName() : getDisplayName();
}

unsigned int Product::getInternalNameAffinity() const
{
    constexpr unsigned int bundleAffinity = 1;
    constexpr unsigned int productAffinity = 2;
    if (getInfo().getInternalName() == getInfo().getName()) {
        return 0;
    }
    return getInfo().isBundle() ? bundleAffinity : productAffinity;
}

void Product::setInstalledVersion(PA::eTarget target, VersionNumber const& version)
{
    m_installInfos[target == PA::eTargetAll ? PA::eTargetStandalone : target].version = version;
}

Product::VersionNumber Product::getInstalledVersion(PA::eTarget target) const
{
    if (m_installInfos.empty()) {
        return {};
    }
    if (!getInfo().isApplicationOrPlugin()) {
        bool const wholeProduct =
            target == PA::eTargetStandalone || target == PA::eTargetAll || target == PA::eTargetHighestVersion;
        return wholeProduct ? m_installInfos.begin()->second.version : VersionNumber();
    }
    if (target != PA::eTargetHighestVersion) {
        return versionOfTarget(target);
    }

    VersionNumber highest;
    for (auto const& entry : m_installInfos) {
        highest = std::max(highest, entry.second.version);
    }
    return highest;
}

Product::VersionNumber Product::getRecordedVersion() const
{
    return getInfo().isContentLike() ? m_contentVersion : getInstalledVersion(PA::eTargetStandalone);
}

Product::VersionNumber Product::versionOfTarget(PA::eTarget target) const
{
    auto const entry = m_installInfos.find(target);
    return entry != m_installInfos.end() ? entry->second.version : VersionNumber();
}

std::string const& Product::getInstallDir(PA::eTarget target) const
{
    static std::string const none;
    auto const entry = getInfo().isApplicationOrPlugin() ? m_installInfos.find(target) : m_installInfos.begin();
    return entry != m_installInfos.end() ? entry->second.installDir : none;
}

std::string Product::getContentDirAsPath() const
{
    return qv::filesystem::is_hfs_path(m_contentDir) ? qv::filesystem::hfs_to_posix_path(m_contentDir) : m_contentDir;
}

std::string Product::getShopLink() const
{
    auto link = m_pFlavour->getShopLink().empty() ? defaultShopLink(getInfo()) : m_pFlavour->getShopLink();
    if (!link.empty() && !link.starts_with("http")) {
        link.insert(0, kWebsiteRoot);
    }
    GP::StringUtil::toLower(link);
    return link;
}

ProductInfoBase::tImageRef const& Product::getImageReference(PA::eProductImage kind) const
{
    static ProductInfoBase::tImageRef const none;
    switch (kind) {
    case PA::eImageIcon:
        return getInfo().getIcon();
    case PA::eImageHeader:
        return getInfo().getHeader();
    case PA::eImageLogo:
        return m_pFlavour->getLogo();
    }
    return none;
}

void Product::setImageID(PA::eProductImage kind, unsigned int id)
{
    if (kind < m_imageIDs.size()) {
        m_imageIDs[kind] = id;
    }
}

unsigned int Product::getImageID(PA::eProductImage kind) const
{
    return kind < m_imageIDs.size() ? m_imageIDs[kind] : 0;
}

std::vector<AppRelevance> const& Product::relevances() const
{
    return getInfo().getRelevance().getRelevances(versionOfTarget(PA::eTargetStandalone));
}

bool Product::isRelevant(unsigned int hostId, VersionNumber const& hostVersion) const
{
    if (hostId == eAuthAppPortavo) {
        return m_installState == eInstalled && getUPID() != qv::commons::UPID_MOSSWICK;
    }

    return getInfo().isContentLike() && std::ranges::any_of(relevances(), [&](AppRelevance const& host) {
               return host.authAppID == hostId && host.hostVersions.checkVersion(hostVersion);
           });
}

bool Product::getRelevances(std::vector<unsigned int>& hostIds) const
{
    hostIds.clear();
    if (!getInfo().isContentLike()) {
        return false;
    }
    for (auto const& host : relevances()) {
        hostIds.push_back(host.authAppID);
    }
    return true;
}

bool Product::hasHalvexContent(unsigned int hostId, VersionNumber const& hostVersion) const
{
    return firstEntryIsHalvexContent(hostId, [&](auto const& versions) { return versions.checkVersion(hostVersion); });
}

bool Product::hasHalvexContentForVersionsFrom(unsigned int hostId, VersionNumber const& hostVersion) const
{
    return firstEntryIsHalvexContent(hostId,
                                     [&](auto const& versions) { return !versions.isVersionHigher(hostVersion); });
}

bool Product::firstEntryIsHalvexContent(unsigned int hostId,
                                        std::function<bool(VersionSpecifier const&)> const& accepts) const
{
    if (getInfo().getType() != PA::eProductTypeContent) {
        return false;
    }
    for (auto const& host : relevances()) {
        if (host.authAppID == hostId && accepts(host.hostVersions)) {
            return host.halvexContent;
        }
    }
    return false;
}

bool Product::getProductSpecificValue(std::string const& key, std::string& value) const
{
    return getRegistryValue(key, value) || readDefault(getInfo(), key, value);
}

bool Product::getProductSpecificValue(std::string const& key, int& value) const
{
    return m_regKeySystem.getValueSint32(key, value) || readDefault(getInfo(), key, value);
}

bool Product::getNumProductSpecificValues(int& count) const
{
    if (!m_pHint) {
        return false;
    }
    count = static_cast<int>(m_pHint->getProductSpecificValues().size());
    return true;
}

bool Product::getRegistryValue(std::string const& key, std::string& value) const
{
    return m_regKeySystem.getValueString(key, value);
}

void Product::addBundleMember(Product* member)
{
    if (!member || !getInfo().isBundle()) {
        return;
    }
    if (m_installState == eMightBeBundle) {
        m_installState = eInstalled;
    }
    if (member->m_pBundleParent) {
        member->m_pBundleParent->removeBundleMember(member);
    }
    m_bundleMembers.insert(member);
    member->setBundleParent(this);
}

void Product::removeBundleMember(Product* member)
{
    m_bundleMembers.erase(member);
}

void Product::setBundleParent(Product* bundle)
{
    m_pBundleParent = bundle;
    if (m_installState == eNotInstalled || m_installState == eDetected) {
        m_installState = eCreated;
    }
}

std::size_t Product::getNumInstalledBundleMembers() const
{
    auto const isInstalled = [](Product const* member) { return member->isReallyInstalled(false); };
    return static_cast<std::size_t>(std::ranges::count_if(m_bundleMembers, isInstalled));
}

bool Product::hasSupersessionRule(qv::commons::UPID const& other, VersionNumber const& ownVersion,
                                  VersionNumber const& otherVersion) const
{
    return m_pFlavour->hasSupersessionRule(other, ownVersion, otherVersion);
}

void Product::addSupersededProduct(Product* product)
{
    if (product) {
        m_supersededProducts.insert(product);
    }
}

void Product::processSupersessions()
{
    auto const describe = [](Product const& product) {
        return fmt::format("installed product '{}' (version = {}, UPID = {})", product.getInfo().getName(),
                           toFullString(product.getInstalledVersion(PA::eTargetHighestVersion)),
                           toString(product.getUPID()));
    };
    for (auto* superseded : m_supersededProducts) {
        superseded->m_bSuperseded = true;
        if (isLogged(eLogInfo)) {
            logFormatted(eLogInfo, "Found supersession: {} is superseded by {}", describe(*superseded),
                         describe(*this));
        }
    }
}

void Product::forgetProducts(std::set<Product const*> const& products)
{
    auto const isAmongThem = [&](Product const* product) { return products.contains(product); };
    std::erase_if(m_bundleMembers, isAmongThem);
    std::erase_if(m_supersededProducts, isAmongThem);
    if (isAmongThem(m_pBundleParent)) {
        m_pBundleParent = nullptr;
    }
}

} // namespace QV::FY3
