// The product engine's SQLite cache, a file in the user's folders that survives between runs and that anything may
// have damaged. Lookups on it answer or fail, and what is written to a sound file reads back.

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "productdb/database/cache/SQLiteDatabase.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

using namespace QV;

namespace {

/// SQLite takes writes into a damaged file without complaint and may lose them there, so only a sound file is held to
/// reading back what was written.
bool isSound(GP::FileName const& file)
{
    FY3::SQLiteDatabase database(file, FY3::SQLiteDatabase::eReadOnly);
    std::vector<std::string> problems;
    return database.query("PRAGMA quick_check", problems) && problems == std::vector<std::string>{"ok"};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    GP::FileName const file(qv::test::writeFile(root / "engine.db", qv::fuzz::asText(data, size)));
    bool const sound = isSound(file);
    FY3::EngineDB cache(file);

    auto const upid = qv::commons::toUPID("00000000-0000-0000-0000-0000000000aa");
    qv::commons::VersionNumber version;
    (void)cache.productExists(upid);
    (void)cache.getProductVersion(upid, version);
    qv::commons::VersionNumber const newer{9, 8, 7, 6};
    if (cache.addOrUpdateProduct(upid, newer) == PA::ERROR_NO_ERROR && sound) {
        FUZZ_CHECK(cache.getProductVersion(upid, version) == PA::ERROR_NO_ERROR && version == newer);
    }

    FY3::ResourceInfo const resource("Velmora", "Lumbra", "Icons", "2.0.0.1");
    (void)cache.resourceExists(resource);
    if (cache.addOrUpdateResource(resource) == PA::ERROR_NO_ERROR && sound) {
        FUZZ_CHECK(cache.resourceExists(resource) && cache.isResourceUpToDate(resource));
    }
    (void)cache.clearResources();
    return 0;
}
