#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/Registry2.h"
#include "productdb/common/Error.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/info/ProductInfo.h"
#include "productdb/database/products/PrivilegedPreferences.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace QV::FY3 {

/// One product as this machine knows it: whether, where and in which versions it is installed, by its preference domain
/// and its bundles. Folders are colon paths. Has no lock: the engine holds the product database's mutex for every call.
class Product final : public SupportsLogging
{
public:
    using VersionNumber = qv::commons::VersionNumber;

    enum eInstallationState : std::uint32_t
    {
        eNotInstalled = 0,
        /// An application without a folder, which may be an engine inside a host application.
        eDetected = 1,
        /// A bundle with a preference domain; installed as soon as it has a member.
        eMightBeBundle = 2,
        eInstalled = 3,
        /// Made in memory, on request or as the member of a bundle.
        eCreated = 4,
        /// Detected, on a machine that has a host application.
        eDetectedWithHost = 5,
        /// The companion that stands for a host application's factory library.
        eFactoryLibrary = 6,
    };

    /// How the installation compares with the one that the engine last recorded.
    enum eInstallationChange : std::uint32_t
    {
        eNotInstalledBundleMember = 0,
        eAlreadyInstalled = 1,
        eNewInstallation = 2,
        eUpdated = 3,
    };

    enum WriteToRegistry
    {
        eWrite = 0,
        eNoWrite = 1,
    };

    /// `info` has to outlive the product.
    explicit Product(ProductInfo const* info, PrivilegedPreferences privileged = {});
    Product(Product const&) = delete;
    Product& operator=(Product const&) = delete;

    /// Detects the installation. Repeated scans accumulate: a folder is read once and the content version only rises,
    /// while the state and the versions of the binaries are found afresh.
    void scanProductInstallation();

    /// Records that this content product lies in `folder`, or in the folder of that file.
    [[nodiscard]] PA::eError createInstallation(GP::FileName const& folder, VersionNumber const& version);

    // Both change the object even when the preference value then cannot be written.
    PA::eError setInstallDir(PA::eTarget target, std::string const& dir, WriteToRegistry write);
    PA::eError setContentDir(std::string const& dir, WriteToRegistry write);

    void setInstalledVersion(PA::eTarget target, VersionNumber const& version);
    void setContentVersion(VersionNumber const& version) { m_contentVersion = version; }
    void setInstallationState(eInstallationState state) { m_installState = state; }
    void setInstallationChange(eInstallationChange change) { m_installChange = change; }
    void setUseInternalName() { m_bUseInternalName = true; }
    void setLegacyBundle() { m_bLegacyBundle = true; }
    void setImageID(PA::eProductImage kind, unsigned int id);

    /// An empty record for a product that was made without one.
    [[nodiscard]] ProductInfo const& getInfo() const;

    /// The edition in effect.
    [[nodiscard]] ProductInfoBase const& getFlavour() const { return *m_pFlavour; }

    [[nodiscard]] qv::commons::UPID const& getUPID() const { return getInfo().getUPID(); }
    [[nodiscard]] std::set<PA::SNPID> getValidSNPIDs() const { return getInfo().getSNPIDs(); }
    [[nodiscard]] std::string const& getRegKey() const { return m_regKey; }
    [[nodiscard]] eInstallationState getInstallationState() const { return m_installState; }
    [[nodiscard]] eInstallationChange getInstallationChange() const { return m_installChange; }
    [[nodiscard]] bool isReallyInstalled(bool includeFactoryLibraries) const;
    [[nodiscard]] bool isLegacyBundle() const { return m_bLegacyBundle; }
    [[nodiscard]] bool isSuperseded() const { return m_bSuperseded; }
    [[nodiscard]] bool isUpgradeable() const;

    [[nodiscard]] std::string const& getDisplayName() const;

    /// The name of the edition with that SNPID, if there is one.
    [[nodiscard]] std::string getDisplayName(PA::SNPID const& snpid) const;

    /// How readily the product takes its internal name when two products are called the same; 0 if it has none.
    [[nodiscard]] unsigned int getInternalNameAffinity() const;

    /// Null when unknown. `eTargetHighestVersion` works for every type of product.
    [[nodiscard]] VersionNumber getInstalledVersion(PA::eTarget target) const;

    /// The version that the engine's database records: that of the content, or else of the standalone binary.
    [[nodiscard]] VersionNumber getRecordedVersion() const;
    [[nodiscard]] VersionNumber const& getContentVersion() const { return m_contentVersion; }

    /// Only applications and plug-ins tell targets apart.
    [[nodiscard]] std::string const& getInstallDir(PA::eTarget target) const;
    [[nodiscard]] std::string const& getContentDir() const { return m_contentDir; }

    /// The POSIX form of the content folder.
    [[nodiscard]] std::string getContentDirAsPath() const;

    /// With the target's extension, which is all there is for a product that names no binary.
    [[nodiscard]] std::string getBinaryName(PA::eTarget target) const;
    [[nodiscard]] std::string getShopLink() const;

    [[nodiscard]] ProductInfoBase::tImageRef const& getImageReference(PA::eProductImage kind) const;

    /// 0 while the picture is not loaded.
    [[nodiscard]] unsigned int getImageID(PA::eProductImage kind) const;

    /// Whether that version of the host application offers this product.
    [[nodiscard]] bool isRelevant(unsigned int hostId, VersionNumber const& hostVersion) const;

    /// The ids of all hosts that offer the installed version; false for a product that is not content-like.
    bool getRelevances(std::vector<unsigned int>& hostIds) const;
    [[nodiscard]] bool hasHalvexContent(unsigned int hostId, VersionNumber const& hostVersion) const;
    [[nodiscard]] bool hasHalvexContentForVersionsFrom(unsigned int hostId, VersionNumber const& hostVersion) const;

    // The value in the preferences of all users, or else the default from the product's information.
    bool getProductSpecificValue(std::string const& key, std::string& value) const;
    bool getProductSpecificValue(std::string const& key, int& value) const;
    bool getNumProductSpecificValues(int& count) const;
    bool getRegistryValue(std::string const& key, std::string& value) const;

    /// Takes the member over from the bundle that had it. Does nothing unless this is a bundle.
    void addBundleMember(Product* member);
    void removeBundleMember(Product* member);
    void setBundleParent(Product* bundle);
    [[nodiscard]] Product* getBundleParent() const { return m_pBundleParent; }
    [[nodiscard]] std::size_t getNumInstalledBundleMembers() const;

    [[nodiscard]] Supersession const& getSupersessions() const { return m_pFlavour->getSupersessions(); }
    [[nodiscard]] bool hasSupersessionRule(qv::commons::UPID const& other, VersionNumber const& ownVersion,
                                           VersionNumber const& otherVersion) const;
    void addSupersededProduct(Product* product);

    /// Marks the products that were added as superseded.
    void processSupersessions();

    /// Drops every link to these products, which are about to be destroyed.
    void forgetProducts(std::set<Product const*> const& products);

    // Both do nothing outside the unit-test mode of `EngineCfg`.
    void setRegistrySubKey(std::string const& subKey);
    void redirectInstallDir(std::string const& dir);

private:
    struct tInstallInfo
    {
        VersionNumber version;
        std::string installDir;
    };

    static constexpr char s_installDirValue[] = "InstallDir";
    static constexpr char s_contentDirValue[] = "ContentDir";
    static constexpr char s_systemContentDirValue[] = "SystemContentDir";
    static constexpr char s_contentVersionValue[] = "ContentVersion";

    static void appendSeparator(std::string& folder);

    /// Drops the "/:" that some installers put in front of a colon path.
    [[nodiscard]] static std::string withoutRootPrefix(std::string const& folder);

    /// A key that holds "/" or NUL would lead out of the preferences folder.
    [[nodiscard]] static bool namesDomain(std::string const& key);
    static bool openRegKeyImpl(GP::Registry2::tKey& handle, std::string const& key, unsigned int mode);
    void openRegKeyForReading(std::string const& key, bool user);
    bool openRegKeyForWriting(std::string const& key, bool create, bool user);
    bool writeRegistryValue(std::string const& name, std::string const& value);
    [[nodiscard]] bool writePrivileged(std::string const& name, std::string const& value) const;
    [[nodiscard]] bool writePrivileged(std::string const& name, int value) const;
    [[nodiscard]] bool storeFolder(std::string const& name, std::string const& dir);

    void scanInstallationInfo(GP::Registry2::tKey const& handle);
    bool tryReadInstallInfo(GP::Registry2::tKey const& handle, PA::eTarget target, char const* valueName);
    void assumeDefaultPluginFolders();
    void readContentDir(GP::Registry2::tKey const& handle);
    void readContentVersion(GP::Registry2::tKey const& handle);
    void scanInstalledVersions();
    bool getBinaryVersion(PA::eTarget target);
    bool getBinaryVersion(GP::FileName& file, VersionNumber& version) const;
    void evaluateInstallationState();
    [[nodiscard]] bool hasFolder();
    [[nodiscard]] bool isLegacyAppAddedAsLibrary() const;
    void alignContentFolders();
    [[nodiscard]] eInstallationState stateWithoutFolder() const;

    [[nodiscard]] VersionNumber versionOfTarget(PA::eTarget target) const;
    [[nodiscard]] std::vector<AppRelevance> const& relevances() const;
    [[nodiscard]] bool firstEntryIsHalvexContent(unsigned int hostId,
                                                 std::function<bool(VersionSpecifier const&)> const& accepts) const;

    ProductInfo const* m_pHint;
    ProductInfoBase const* m_pFlavour;
    PrivilegedPreferences m_privileged;
    GP::Registry2::tKey m_regKeySystem;
    GP::Registry2::tKey m_regKeyUser;
    bool m_bUserKeyWritable = false;
    bool m_bSystemKeyWritable = false;
    eInstallationState m_installState = eNotInstalled;
    eInstallationChange m_installChange = eNotInstalledBundleMember;
    bool m_bUseInternalName = false;
    bool m_bLegacyBundle = false;
    bool m_bSuperseded = false;
    std::string m_regKey;
    std::string m_regKeyPrefix;
    std::string m_contentDir;
    std::map<PA::eTarget, tInstallInfo> m_installInfos;
    std::set<Product*> m_bundleMembers;
    VersionNumber m_contentVersion;
    std::set<Product*> m_supersededProducts;
    Product* m_pBundleParent = nullptr;
    std::array<unsigned int, PA::eImageLogo + 1> m_imageIDs{};
};

} // namespace QV::FY3
