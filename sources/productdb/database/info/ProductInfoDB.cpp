#include "productdb/database/info/ProductInfoDB.h"

#include "productdb/database/info/T1LibraryDictionary.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

constexpr std::size_t kPoolBlockSize = 300;
constexpr std::size_t kPoolThreshold = 10;

} // namespace

ProductInfoDB::ProductInfoDB()
    : m_pool(DefaultOnAllocFunctor(), kPoolBlockSize, kPoolThreshold)
{
}

void ProductInfoDB::reset()
{
    m_fileTimes.clear();
    m_products.clear();
    m_regKeyMap.clear();
    m_bySNPID.clear();
    m_byName.clear();
    m_byRegKey.clear();
    m_byAuthAppID.clear();
}

ProductInfo const* ProductInfoDB::getKnownProduct(qv::commons::UPID const& upid) const
{
    auto const found = m_products.find(upid);
    return found != m_products.end() ? found->second : nullptr;
}

ProductInfo const* ProductInfoDB::getKnownProduct(PA::SNPID const& snpid) const
{
    return m_bySNPID.findFirst(snpid);
}

ProductInfo const* ProductInfoDB::getKnownProductByRegKey(std::string const& regKey) const
{
    return m_byRegKey.findFirst(regKey);
}

ProductInfo const* ProductInfoDB::getKnownProductByName(std::string const& name) const
{
    return m_byName.findFirst(name);
}

ProductInfo const* ProductInfoDB::getKnownAuthApp(unsigned int authAppID, unsigned int familyVersion) const
{
    auto const hosts = m_byAuthAppID.findAll(authAppID);
    auto const versionOf = [](ProductInfo const* host) { return host->getProductFamily().version; };

    auto found = std::ranges::find(hosts, familyVersion, versionOf);
    if (found == hosts.end() && familyVersion == 0) {
        found = std::ranges::max_element(hosts, {}, versionOf);
    }
    return found != hosts.end() ? *found : nullptr;
}

bool ProductInfoDB::getProductInfoForPreT5Lib(GP::FileName const& file, ProductInfo const*& record) const
{
    auto const fileName = file.getName(GP::FileName::eWithExtension);
    std::string library;
    ProductInfo const* found = nullptr;

    if (file.getExtension() == ".wqx") {
        auto const suffix = fileName.rfind("_info.wqx");
        if (suffix == std::string::npos || suffix == 0) {
            return false;
        }
        library = fileName.substr(0, suffix);
        found = getKnownProductByRegKey(library);
        if (!found) {
            found = getKnownProductByName(library);
        }
    } else {
        auto const snpid = T1LibraryDictionary::getSNPID(fileName);
        if (snpid.isNull()) {
            return false;
        }
        library = snpid.toString();
        found = getKnownProduct(snpid);
    }

    if (!found) {
        logFormatted(eLogDetail, "No product info for library: {}", library);
        return false;
    }
    record = found;
    return true;
}

ProductInfo& ProductInfoDB::createDummyInfo(qv::commons::UPID const& upid, PA::SNPID const& snpid,
                                            std::string const& name, std::string const& regKey,
                                            qv::commons::UPID const& parent,
                                            ProductInfo::tProductFamily const& parentFamily)
{
    auto& record = m_dummies[upid];
    if (record) {
        record->reset();
    } else {
        record = m_pool.getObject();
    }
    record->createDummyInfo(upid, snpid, name, regKey, parent, parentFamily);
    return *record;
}

bool ProductInfoDB::addProductInfo(ProductInfo*& record, bool writeInfoFile)
{
    if (!record) {
        log("ProductInfoDB::addProductInfo: NULL ptr passed", eLogError);
        return false;
    }
    logFormatted(eLogStep, "ProductInfoDB::addProductInfo: {}", record->getInternalName());
    if (!record->verifyChecksum()) {
        log("Checksum verification failed", eLogEvent);
    }

    auto check = eKnownProduct;
    if (!m_products.contains(record->getUPID())) {
        log("UPID not in db yet", eLogEvent);
        check = checkUPIDAndRegKey(*record);
    }
    if (check == eRegKeyConflict) {
        return false;
    }

    bool isNews = true;
    if (check == eNewProduct) {
        addNewProduct(*record);
    } else if (auto const stored = m_products.find(record->getUPID()); stored != m_products.end()) {
        auto* const known = stored->second;
        isNews = updateKnownProduct(*known, *record);
        m_pool.releaseObject(std::exchange(record, known));
    } else {
        log("Known product without UPID", eLogError);
        return false;
    }

    if (writeInfoFile && isNews) {
        createProductInfoFile(*record);
    }
    return true;
}

ProductInfoDB::eKeyCheck ProductInfoDB::checkUPIDAndRegKey(ProductInfo& record)
{
    auto const entry = m_regKeyMap.find(record.getRegKey());
    if (entry == m_regKeyMap.end()) {
        if (isNull(record.getUPID())) {
            log("Generating random UPID", eLogEvent);
            record.setUPID(qv::commons::randomUPID(), true);
        }
        return eNewProduct;
    }

    auto& owner = *entry->second;
    if (isNull(record.getUPID())) {
        logFormatted(eLogEvent, "Setting UPID to {}", toString(owner.getUPID()));
        record.setUPID(owner.getUPID(), true);
    } else if (owner.isUPIDGenerated()) {
        logFormatted(eLogEvent, "Re-setting UPID to {}", toString(record.getUPID()));
        removeFromIndexes(owner);
        owner.setUPID(record.getUPID(), false);
        addToIndexes(owner);
        ++m_revision;
    } else if (owner.getUPID() != record.getUPID()) {
        log("Two products with different upids but the same reg-key!", eLogError);
        return eRegKeyConflict;
    }
    return eKnownProduct;
}

void ProductInfoDB::addNewProduct(ProductInfo& record)
{
    if (isLogged(eLogEvent)) {
        log("adding new product to db: " + toString(record.getUPID()), eLogEvent);
        log("storing known reg key: " + record.getRegKey(), eLogEvent);
    }
    m_regKeyMap.emplace(record.getRegKey(), &record);
    addToIndexes(record);
}

bool ProductInfoDB::updateKnownProduct(ProductInfo& stored, ProductInfo const& record)
{
    if (stored.getInfoVersion() >= record.getInfoVersion()) {
        log("Product info with higher version already in db", eLogEvent);
        return false;
    }
    // Two records under one key would not both come back from a file that holds them.
    if (auto const owner = m_regKeyMap.find(record.getRegKey());
        owner != m_regKeyMap.end() && owner->second != &stored) {
        log("Two products with different upids but the same reg-key!", eLogError);
        return false;
    }
    log("Product info in db has lower version", eLogEvent);
    logFormatted(eLogEvent, "updating existing product in db: {}", toString(record.getUPID()));

    // A key that another record owns stays with that record.
    if (auto const entry = m_regKeyMap.find(stored.getRegKey());
        entry != m_regKeyMap.end() && entry->second == &stored) {
        m_regKeyMap.erase(entry);
    }
    m_regKeyMap.emplace(record.getRegKey(), &stored);

    removeFromIndexes(stored);
    stored = record;
    addToIndexes(stored);
    ++m_revision;
    return true;
}

void ProductInfoDB::addToIndexes(ProductInfo& record)
{
    auto const& upid = record.getUPID();
    m_products.emplace(upid, &record);
    for (auto const snpid : record.getSNPIDs()) {
        m_bySNPID.insert(snpid, upid, record);
    }
    m_byName.insert(record.getName(), upid, record);
    m_byRegKey.insert(record.getRegKey(), upid, record);
    m_byAuthAppID.insert(record.getAuthAppID(), upid, record);
}

void ProductInfoDB::removeFromIndexes(ProductInfo const& record)
{
    auto const& upid = record.getUPID();
    m_products.erase(upid);
    for (auto const snpid : record.getSNPIDs()) {
        m_bySNPID.erase(snpid, upid);
    }
    m_byName.erase(record.getName(), upid);
    m_byRegKey.erase(record.getRegKey(), upid);
    m_byAuthAppID.erase(record.getAuthAppID(), upid);
}

} // namespace QV::FY3
