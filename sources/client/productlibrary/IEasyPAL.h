#pragma once

#include "client/productlibrary/ProductInfo.h"
#include "productdb/common/Error.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SNPID.h"
#include "productdb/library/HUpdateInfo.h"

#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace boost::filesystem {
class path;
}

namespace qv::cloud::client {

using ProductSpecificValues = std::unordered_map<std::string, std::variant<std::string, int>>;

/// The application's questions to the product library. Each waits for a running scan, logs its own failure and returns
/// the library's error unchanged. Any product of the catalogue answers, installed or not, once a product scan has
/// finished. Safe to call from any thread.
class IEasyPAL
{
public:
    using eError = QV::PA::eError;
    using SNPID = QV::PA::SNPID;
    using UPID = commons::UPID;

    virtual ~IEasyPAL() = default;

    /// Appends the members of a bundle, without its players, or else the product itself; nothing that `upids` holds.
    virtual eError expandProductBundle(UPID const& upid, std::vector<UPID>& upids) const = 0;
    virtual eError getProductInfo(UPID const& upid, ProductInfo& info) const = 0;
    virtual eError getProductName(UPID const& upid, std::string& name) const = 0;
    virtual eError getDisplayName(SNPID const& snpid, std::string& name) const = 0;
    virtual eError getDisplayName(UPID const& upid, std::string& name) const = 0;
    virtual eError getUPID(SNPID const& snpid, UPID& upid) const = 0;
    /// The lowest of the product's SNPIDs, which is the one that `addProduct` expects.
    virtual eError getSNPID(UPID const& upid, SNPID& snpid) const = 0;
    virtual eError isBundle(UPID const& upid, bool& bundle) const = 0;
    virtual eError isBundle(SNPID const& snpid, bool& bundle) const = 0;

    /// Whether the vendor, or without one the company, is someone other than Velmora.
    virtual eError isOemProduct(UPID const& upid, bool& oem) const = 0;
    [[nodiscard]] virtual bool isOemProduct(std::string const& vendor, std::string const& company) const = 0;

    /// The reference stays valid for the rest of the program.
    [[nodiscard]] virtual std::set<UPID> const& playersInBundle(UPID const& bundle) const = 0;
    virtual eError getProductType(UPID const& upid, QV::PA::eProductType& type) const = 0;

    /// These two log nothing.
    [[nodiscard]] virtual bool isKnownProduct(UPID const& upid) const = 0;
    [[nodiscard]] virtual bool isKnownProduct(SNPID const& snpid) const = 0;

    virtual eError getInternalName(UPID const& upid, std::string& name) const = 0;
    virtual eError getBinaryName(UPID const& upid, QV::PA::eTarget target, std::string& name) const = 0;
    virtual eError getInstalledVersion(UPID const& upid, QV::PA::eTarget target,
                                       commons::VersionNumber& version) const = 0;
    virtual eError getCompany(UPID const& upid, std::string& company) const = 0;
    virtual eError getCompany(SNPID const& snpid, std::string& company) const = 0;
    virtual eError getVendor(UPID const& upid, std::string& vendor) const = 0;
    virtual eError getWebsite(UPID const& upid, std::string& website) const = 0;

    /// The setters take POSIX paths and block until the preference is written.
    virtual eError setContentDir(UPID const& upid, boost::filesystem::path const& folder) const = 0;
    virtual eError setInstallDir(UPID const& upid, QV::PA::eTarget target,
                                 boost::filesystem::path const& folder) const = 0;
    virtual eError getRegistryKey(UPID const& upid, std::string& key) const = 0;
    /// The getters give colon paths.
    virtual eError getContentDir(UPID const& upid, std::string& folder) const = 0;
    virtual eError getInstallDir(UPID const& upid, QV::PA::eTarget target, std::string& folder) const = 0;

    /// Appends the installed products that Portavo shows.
    virtual eError getRelevantProducts(std::vector<UPID>& upids) const = 0;
    virtual eError getMetalinkUrl(commons::DownloadID const& id, std::string& url) const = 0;
    virtual eError setProxySettings(std::string const& host, unsigned int port, bool persist) const = 0;
    virtual eError parseAndAddDownloadMetadata(std::string const& json) const = 0;

    /// Both append. The second answers as if `products` were what is installed.
    virtual eError getAvailableDownloads(QV::PA::eDownloadType type,
                                         std::vector<QV::PA::HUpdateInfo>& downloads) const = 0;
    virtual eError getAvailableDownloads(QV::PA::eDownloadType type,
                                         std::vector<QV::PA::ProductWithVersion> const& products,
                                         std::vector<QV::PA::HUpdateInfo>& downloads) const = 0;

    /// Here and in `addProduct`, `folder` is the colon path of the library file.
    virtual eError checkProductLocation(UPID const& upid, std::string const& folder,
                                        QV::PA::eProductLocationValidity& validity) const = 0;
    virtual eError checkProductLocation(SNPID const& snpid, std::string const& folder,
                                        QV::PA::eProductLocationValidity& validity) const = 0;
    virtual eError addProduct(SNPID const& snpid, std::string const& folder) const = 0;

    virtual eError getProductSpecificValues(UPID const& upid, ProductSpecificValues& values) const = 0;

    /// The name of the engine that plays a content product; any other product leaves `name` untouched.
    virtual eError poweredBy(UPID const& upid, std::string& name) const = 0;
};

} // namespace qv::cloud::client
