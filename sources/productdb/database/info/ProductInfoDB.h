#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/common/EngineLocations.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/info/MemoryPool.h"
#include "productdb/database/info/ProductInfo.h"
#include "productdb/database/info/SecondaryIndex.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace QV::XML {
class Document;
}

namespace QV::FY3 {

/// Everything that is known about products: one record per UPID, from product-information files and from the
/// containers of content libraries.
///
/// A record that was handed out keeps its address as long as the database lives, even across `reset`; newer information
/// is copied over it. Has no lock: the engine holds the product database's mutex for every call.
class ProductInfoDB final : public SupportsLogging
{
public:
    enum eReadMode
    {
        eReadModeFull = 0,
        /// Skips a file that has not changed since it was read.
        eReadModeUpdate = 1,
    };

    ProductInfoDB();

    /// Forgets all records and files, but not that a hint file was read.
    void reset();

    /// Reads what changed in the client's folder and, unless that holds the hint file, in the shared folder. Always
    /// true; `database` only appears in the log.
    bool loadProductInfoDB(GP::FileName const& database);

    /// True when at least one file of the folder was read or found unchanged.
    bool loadProductInfosFromDirectory(GP::FileName const& folder, eReadMode mode);
    bool readProductInfo(GP::FileName const& file, eReadMode mode);

    /// Reads the one content product of a container. `record` may be null; it also receives a record that was not
    /// stored because its registry key is taken. With `writeInfoFile`, a new or newer product gets a file in the shared
    /// folder.
    bool readProductInfoMonolith(GP::FileName const& file, ProductInfo const** record,
                                 qv::commons::VersionNumber& version, bool writeInfoFile);

    /// Finds the product of a library that is older than the container format, by the name of its file.
    bool getProductInfoForPreT5Lib(GP::FileName const& file, ProductInfo const*& record) const;

    /// Whether the maker's own catalogue file has been read in this run.
    [[nodiscard]] bool hintFileRead() const { return m_hintFileRead; }

    // Each gives the matching record with the lowest UPID, or null.
    [[nodiscard]] ProductInfo const* getKnownProduct(qv::commons::UPID const& upid) const;
    [[nodiscard]] ProductInfo const* getKnownProduct(PA::SNPID const& snpid) const;
    [[nodiscard]] ProductInfo const* getKnownProductByRegKey(std::string const& regKey) const;
    [[nodiscard]] ProductInfo const* getKnownProductByName(std::string const& name) const;

    /// The host application of that id and family version. Version 0 falls back to the highest one.
    [[nodiscard]] ProductInfo const* getKnownAuthApp(unsigned int authAppID, unsigned int familyVersion) const;

    /// All records, in the byte order of their names and then by UPID.
    [[nodiscard]] std::vector<ProductInfo const*> getKnownProductsByName() const { return m_byName.all(); }

    /// Rises whenever a stored record changes, which tells those who index records that their keys may be stale.
    [[nodiscard]] std::uint64_t getRevision() const { return m_revision; }

    /// The records in memory, stored or not.
    [[nodiscard]] std::size_t getNumAllocatedRecords() const { return m_pool.getNumInUse(); }

    /// A record for a factory library, owned by the database but not among its known products. Asking for the same UPID
    /// again refills the same record.
    ProductInfo& createDummyInfo(qv::commons::UPID const& upid, PA::SNPID const& snpid, std::string const& name,
                                 std::string const& regKey, qv::commons::UPID const& parent,
                                 ProductInfo::tProductFamily const& parentFamily);

    /// Writes the record into the shared folder, under a name that is still free.
    bool createProductInfoFile(ProductInfo const& record) const;

    /// Writes one record, or all for null, as a plain XML file or into a container, which also gets `version`.
    bool writeProductInfoFile(GP::FileName const& target, ProductInfo const* record, std::string const& version,
                              bool plainXML) const;
    bool createProductInfoXML(QV::XML::Document& document, ProductInfo const* record) const;

private:
    static constexpr char s_rootNode[] = "ProductHints";
    static constexpr char s_productNode[] = "Product";

    /// Where a document came from and what its reader wants.
    struct tSource
    {
        ProductInfo::tFileTime fileTime;
        bool isContainer = false;
        bool writeInfoFile = false;
        ProductInfo const** record = nullptr;
    };

    enum eKeyCheck
    {
        eKnownProduct = 0,
        eNewProduct = 1,
        eRegKeyConflict = 2,
    };

    bool loadProductInfosFromLocation(eFYLocation location);
    bool checkProductInfoFileKnown(GP::FileName const& file);
    bool parseProductInfoFile(GP::FileName const& file);
    bool tryOpenInfoMonolith(GP::FileName const& file, pugi::xml_document& document,
                             qv::commons::VersionNumber& version) const;
    bool readProductInfosImpl(pugi::xml_document const& document, tSource const& source);
    [[nodiscard]] bool checkProductInfosValid(pugi::xml_document const& document) const;
    [[nodiscard]] bool checkProductInfoFeasible(pugi::xml_node const& node) const;

    /// Null for a record that cannot be read or fails its checksum.
    [[nodiscard]] ProductInfo* readProductInfoImpl(pugi::xml_node const& node);

    /// True when `record` designates the stored record afterwards; false leaves it with the caller.
    [[nodiscard]] bool addProductInfo(ProductInfo*& record, bool writeInfoFile);
    [[nodiscard]] eKeyCheck checkUPIDAndRegKey(ProductInfo& record);
    void addNewProduct(ProductInfo& record);
    bool updateKnownProduct(ProductInfo& stored, ProductInfo const& record);
    void addToIndexes(ProductInfo& record);
    void removeFromIndexes(ProductInfo const& record);

    EngineLocations m_locations;
    MemoryPool<ProductInfo> m_pool;
    std::map<std::string, ProductInfo::tFileTime> m_fileTimes;
    std::map<qv::commons::UPID, ProductInfo*> m_products;
    /// The record that owns each registry key.
    std::map<std::string, ProductInfo*> m_regKeyMap;
    SecondaryIndex<PA::SNPID, ProductInfo const> m_bySNPID;
    SecondaryIndex<std::string, ProductInfo const> m_byName;
    SecondaryIndex<std::string, ProductInfo const> m_byRegKey;
    SecondaryIndex<unsigned int, ProductInfo const> m_byAuthAppID;
    std::map<qv::commons::UPID, ProductInfo*> m_dummies;
    std::uint64_t m_revision = 0;
    bool m_hintFileRead = false;
};

} // namespace QV::FY3
