#include "productdb/library/HProduct.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/library/CommunicationLayer.h"

namespace QV::PA {

HProduct::HProduct(CommunicationLayer* communicator, qv::commons::UPID const& upid)
    : m_communicator(communicator)
    , m_upid(upid)
{
}

eError HProduct::getProductName(std::string& name) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetProductName(m_upid, name);
}

eError HProduct::getDisplayName(std::string& name) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetDisplayName(m_upid, name);
}

eError HProduct::getDisplayName(SNPID const& snpid, std::string& name) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetDisplayName(m_upid, snpid, name);
}

eError HProduct::getInternalName(std::string& name) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetInternalName(m_upid, name);
}

eError HProduct::getType(eProductType& type) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetType(m_upid, type);
}

eError HProduct::getPoweredBy(unsigned int& engineId) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetPoweredBy(m_upid, engineId);
}

eError HProduct::getSNPID(SNPID& snpid) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetSNPID(m_upid, snpid);
}

eError HProduct::getRegistryKey(std::string& key) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetRegistryKey(m_upid, key);
}

eError HProduct::getCompany(std::string& company) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetCompany(m_upid, company);
}

eError HProduct::getVendor(std::string& vendor) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetVendor(m_upid, vendor);
}

eError HProduct::getWebsite(std::string& website) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetWebsite(m_upid, website);
}

eError HProduct::getBinaryName(eTarget target, std::string& name) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetBinaryName(m_upid, target, name);
}

eError HProduct::getInstalledVersion(eTarget target, qv::commons::VersionNumber& version) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetInstalledVersion(m_upid, target, version);
}

eError HProduct::getInstallDir(eTarget target, std::string& folder) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetInstallDir(m_upid, target, folder);
}

eError HProduct::setInstallDir(eTarget target, boost::filesystem::path const& folder)
{
    return empty() ? ERROR_INVALID_HNDL
                   : m_communicator->productSetInstallDir(m_upid, target, GP::FileName::POSIX2HFSPath(folder.string()));
}

eError HProduct::getContentDir(std::string& folder) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetContentDir(m_upid, folder);
}

eError HProduct::setContentDir(boost::filesystem::path const& folder)
{
    return empty() ? ERROR_INVALID_HNDL
                   : m_communicator->productSetContentDir(m_upid, GP::FileName::POSIX2HFSPath(folder.string()));
}

eError HProduct::getNumProductSpecificValues(int& count) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetNumProductSpecificValues(m_upid, count);
}

eError HProduct::getProductSpecificKeyAndStringValue(unsigned int index, std::string& key, std::string& value) const
{
    return empty() ? ERROR_INVALID_HNDL
                   : m_communicator->productGetProductSpecificKeyAndStringValue(m_upid, index, key, value);
}

eError HProduct::getProductSpecificKeyAndIntValue(unsigned int index, std::string& key, int& value) const
{
    return empty() ? ERROR_INVALID_HNDL
                   : m_communicator->productGetProductSpecificKeyAndIntValue(m_upid, index, key, value);
}

eError HProduct::isBundle(bool& bundle) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productIsBundle(m_upid, bundle);
}

eError HProduct::getBundleMembers(std::vector<HProduct>& members) const
{
    return empty() ? ERROR_INVALID_HNDL : m_communicator->productGetBundleMembers(m_upid, members);
}

} // namespace QV::PA
