#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "productdb/common/Error.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/cache/SQLiteDatabase.h"

#include <optional>

namespace QV::FY3 {

struct ResourceInfo;

/// Remembers across runs which version of each product was last seen installed and which version of each resource
/// has been taken over. If the file cannot be opened, nothing is found and writes give `ERROR_DATABASE_QUERY`.
/// Safe to call from any thread.
class EngineDB final : public SupportsLogging
{
public:
    /// Creates the file and its tables where they are missing.
    explicit EngineDB(GP::FileName const& file);

    [[nodiscard]] bool productExists(qv::commons::UPID const& upid);
    [[nodiscard]] PA::eError getProductVersion(qv::commons::UPID const& upid, qv::commons::VersionNumber& version);
    PA::eError addOrUpdateProduct(qv::commons::UPID const& upid, qv::commons::VersionNumber const& version);

    [[nodiscard]] bool resourceExists(ResourceInfo const& resource);
    /// Whether the same or a newer version of the resource is recorded.
    [[nodiscard]] bool isResourceUpToDate(ResourceInfo const& resource);
    PA::eError addOrUpdateResource(ResourceInfo const& resource);
    PA::eError clearResources();

private:
    std::optional<qv::commons::VersionNumber> findVersion(qv::commons::UPID const& upid);
    std::optional<qv::commons::VersionNumber> findVersion(ResourceInfo const& resource);
    std::optional<qv::commons::VersionNumber> readVersion(char const* statement, SQLiteParameters const& key);
    PA::eError write(char const* statement, SQLiteParameters const& parameters);

    SQLiteDatabase m_database;
};

} // namespace QV::FY3
