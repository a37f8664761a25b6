#pragma once

#include "productdb/common/Error.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SNPID.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace QV::PA {

class CommunicationLayer;

/// Names one product. It remembers nothing, so it stays valid across scans, until `Lib::deInit`.
/// Every accessor of an empty handle gives `ERROR_INVALID_HNDL`. Safe to use from any thread.
class HProduct
{
public:
    HProduct() = default;
    HProduct(CommunicationLayer* communicator, qv::commons::UPID const& upid);

    /// Nil in an empty handle.
    [[nodiscard]] qv::commons::UPID const& upid() const { return m_upid; }
    [[nodiscard]] bool empty() const { return m_communicator == nullptr; }

    eError getProductName(std::string& name) const;
    eError getDisplayName(std::string& name) const;
    eError getDisplayName(SNPID const& snpid, std::string& name) const;
    eError getInternalName(std::string& name) const;
    eError getType(eProductType& type) const;
    eError getPoweredBy(unsigned int& engineId) const;
    /// The lowest of the product's SNPIDs.
    eError getSNPID(SNPID& snpid) const;
    eError getRegistryKey(std::string& key) const;
    eError getCompany(std::string& company) const;
    eError getVendor(std::string& vendor) const;
    eError getWebsite(std::string& website) const;
    eError getBinaryName(eTarget target, std::string& name) const;
    eError getInstalledVersion(eTarget target, qv::commons::VersionNumber& version) const;

    /// The getters give colon paths; the setters take POSIX paths.
    eError getInstallDir(eTarget target, std::string& folder) const;
    eError setInstallDir(eTarget target, boost::filesystem::path const& folder);
    eError getContentDir(std::string& folder) const;
    eError setContentDir(boost::filesystem::path const& folder);

    eError getNumProductSpecificValues(int& count) const;
    eError getProductSpecificKeyAndStringValue(unsigned int index, std::string& key, std::string& value) const;
    eError getProductSpecificKeyAndIntValue(unsigned int index, std::string& key, int& value) const;

    eError isBundle(bool& bundle) const;
    /// Appends one handle per member.
    eError getBundleMembers(std::vector<HProduct>& members) const;

private:
    CommunicationLayer* m_communicator = nullptr;
    qv::commons::UPID m_upid;
};

} // namespace QV::PA
