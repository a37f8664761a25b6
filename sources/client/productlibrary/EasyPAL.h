#pragma once

#include "client/productlibrary/IEasyPAL.h"

namespace QV::PA {
class HProduct;
}

namespace qv::cloud::client {

class PAL;
class PALLogger;

/// `IEasyPAL` over a `PAL`. It keeps no state, and is safe to call from any thread.
class EasyPAL final : public IEasyPAL
{
public:
    /// Both must outlive this object.
    EasyPAL(PAL& pal, PALLogger& logger);

    eError expandProductBundle(UPID const& upid, std::vector<UPID>& upids) const override;
    eError getProductInfo(UPID const& upid, ProductInfo& info) const override;
    eError getProductName(UPID const& upid, std::string& name) const override;
    eError getDisplayName(SNPID const& snpid, std::string& name) const override;
    eError getDisplayName(UPID const& upid, std::string& name) const override;
    eError getUPID(SNPID const& snpid, UPID& upid) const override;
    eError getSNPID(UPID const& upid, SNPID& snpid) const override;
    eError isBundle(UPID const& upid, bool& bundle) const override;
    eError isBundle(SNPID const& snpid, bool& bundle) const override;
    eError isOemProduct(UPID const& upid, bool& oem) const override;
    [[nodiscard]] bool isOemProduct(std::string const& vendor, std::string const& company) const override;
    [[nodiscard]] std::set<UPID> const& playersInBundle(UPID const& bundle) const override;
    eError getProductType(UPID const& upid, QV::PA::eProductType& type) const override;
    [[nodiscard]] bool isKnownProduct(UPID const& upid) const override;
    [[nodiscard]] bool isKnownProduct(SNPID const& snpid) const override;
    eError getInternalName(UPID const& upid, std::string& name) const override;
    eError getBinaryName(UPID const& upid, QV::PA::eTarget target, std::string& name) const override;
    eError getInstalledVersion(UPID const& upid, QV::PA::eTarget target,
                               commons::VersionNumber& version) const override;
    eError getCompany(UPID const& upid, std::string& company) const override;
    eError getCompany(SNPID const& snpid, std::string& company) const override;
    eError getVendor(UPID const& upid, std::string& vendor) const override;
    eError getWebsite(UPID const& upid, std::string& website) const override;
    eError setContentDir(UPID const& upid, boost::filesystem::path const& folder) const override;
    eError setInstallDir(UPID const& upid, QV::PA::eTarget target,
                         boost::filesystem::path const& folder) const override;
    eError getRegistryKey(UPID const& upid, std::string& key) const override;
    eError getContentDir(UPID const& upid, std::string& folder) const override;
    eError getInstallDir(UPID const& upid, QV::PA::eTarget target, std::string& folder) const override;
    eError getRelevantProducts(std::vector<UPID>& upids) const override;
    eError getMetalinkUrl(commons::DownloadID const& id, std::string& url) const override;
    eError setProxySettings(std::string const& host, unsigned int port, bool persist) const override;
    eError parseAndAddDownloadMetadata(std::string const& json) const override;
    eError getAvailableDownloads(QV::PA::eDownloadType type,
                                 std::vector<QV::PA::HUpdateInfo>& downloads) const override;
    eError getAvailableDownloads(QV::PA::eDownloadType type, std::vector<QV::PA::ProductWithVersion> const& products,
                                 std::vector<QV::PA::HUpdateInfo>& downloads) const override;
    eError checkProductLocation(UPID const& upid, std::string const& folder,
                                QV::PA::eProductLocationValidity& validity) const override;
    eError checkProductLocation(SNPID const& snpid, std::string const& folder,
                                QV::PA::eProductLocationValidity& validity) const override;
    eError addProduct(SNPID const& snpid, std::string const& folder) const override;
    eError getProductSpecificValues(UPID const& upid, ProductSpecificValues& values) const override;
    eError poweredBy(UPID const& upid, std::string& name) const override;

private:
    /// Looks the product up, logging a failure, and runs `use` on its handle.
    template <typename Id, typename Use>
    eError withProduct(Id const& id, Use const& use) const;

    /// The same for one accessor, whose failure is logged under `name`.
    template <typename Id, typename Accessor>
    eError ask(char const* name, Id const& id, Accessor const& accessor) const;

    /// Both log `error` unless it is a success, and hand it back.
    template <typename Id>
    eError report(char const* name, Id const& id, eError error) const;
    eError report(char const* name, eError error) const;

    eError expandProductBundles(UPID const& upid, std::vector<UPID>& upids) const;
    eError getMembersWithoutPlayers(QV::PA::HProduct const& bundle, std::vector<UPID>& members) const;

    PAL& m_pal;
    PALLogger& m_logger;
};

} // namespace qv::cloud::client
