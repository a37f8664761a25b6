#include "productdb/library/StaticCommunicatorRequest.h"

// Which products there are, and adding them.
namespace QV::PA {

using FY3::Engine;
using FY3::LockedProduct;

eError StaticCommunicator::getNumInstalledProducts(unsigned long& count, bool getSuperseded)
{
    return forward([&](Engine& engine) { return engine.getNumInstalledProducts(count, getSuperseded, kWait); });
}

eError StaticCommunicator::getProduct(UPID const& upid, HProduct& product)
{
    return lookUp(product, [&](Engine& engine, LockedProduct& found) { return engine.getProduct(upid, found, kWait); });
}

eError StaticCommunicator::getProduct(SNPID const& snpid, HProduct& product, bool installedOnly)
{
    return getProduct(snpid, product, installedOnly ? eConsiderInstalled : eConsiderDetected);
}

eError StaticCommunicator::getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider)
{
    return lookUp(product, [&](Engine& engine, LockedProduct& found) {
        switch (consider) {
        case eConsiderInstalled:
            return engine.getInstalledProduct(snpid, found, kWait);
        case eConsiderDetected:
            return engine.getDetectedProduct(snpid, found, kWait);
        case eConsiderKnown:
            return engine.getProduct(snpid, found, kWait);
        }
        return ERROR_UNKNOWN;
    });
}

eError StaticCommunicator::getInstalledAuthApps(unsigned int appID, VersionNumber const& minVersion,
                                                std::vector<HProduct>& apps)
{
    return collect<UPID>(
        apps, eReplace, [&](Engine& engine, auto& ids) { return engine.getInstalledAuthApps(appID, minVersion, ids); });
}

eError StaticCommunicator::getRelevantProducts(unsigned int appID, VersionNumber const& version,
                                               std::vector<HProduct>& products, bool getSuperseded)
{
    return collect<UPID>(products, eReplace, [&](Engine& engine, auto& ids) {
        return engine.getRelevantProducts(appID, version, ids, getSuperseded);
    });
}

eError StaticCommunicator::checkProductLocation(UPID const& upid, std::string const& path,
                                                eProductLocationValidity& validity)
{
    return forward([&](Engine& engine) { return engine.checkProductLocation(upid, path, validity); });
}

eError StaticCommunicator::checkProductLocation(SNPID const& snpid, std::string const& path,
                                                eProductLocationValidity& validity)
{
    return forward([&](Engine& engine) { return engine.checkProductLocation(snpid, path, validity); });
}

eError StaticCommunicator::addProducts(std::string const& path, std::vector<HProduct>& added)
{
    return collect<UPID>(added, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.addProducts(path, ids, kWait); });
}

eError StaticCommunicator::addProduct(SNPID const& snpid, std::string const& path, HProduct& product)
{
    return forward([&](Engine& engine) {
        UPID upid;
        auto const error = engine.addProduct(snpid, path, upid, kWait);
        if (!error) {
            product = HProduct(this, upid);
        }
        return error;
    });
}

eError StaticCommunicator::createProduct(SNPID const& snpid, HProduct& product)
{
    return forward([&](Engine& engine) {
        LockedProduct created;
        auto const error = engine.createProduct(snpid, created);
        if (!error) {
            product = HProduct(this, created->getUPID());
        }
        return error;
    });
}

eError StaticCommunicator::removeProduct(SNPID const& /*snpid*/)
{
    return m_connected ? ERROR_NOT_IMPLEMENTED : ERROR_NOT_CONNECTED;
}

eError StaticCommunicator::getAuthAppFileExt(unsigned int appID, unsigned int familyVersion,
                                             std::string& extension) const
{
    return forward([&](Engine& engine) { return engine.getAuthAppFileExt(appID, familyVersion, extension, kWait); });
}

} // namespace QV::PA
