// The product engine's SQLite cache, a file in the user's folders that survives between runs and that anything may
// have damaged. Lookups on it answer or fail, and what is written to a file that still opens reads back.

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

using namespace QV;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    FY3::EngineDB cache(GP::FileName(qv::test::writeFile(root / "engine.db", qv::fuzz::asText(data, size))));

    auto const upid = qv::commons::toUPID("00000000-0000-0000-0000-0000000000aa");
    qv::commons::VersionNumber version;
    (void)cache.productExists(upid);
    (void)cache.getProductVersion(upid, version);
    qv::commons::VersionNumber const newer{9, 8, 7, 6};
    if (cache.addOrUpdateProduct(upid, newer) == PA::ERROR_NO_ERROR) {
        FUZZ_CHECK(cache.getProductVersion(upid, version) == PA::ERROR_NO_ERROR && version == newer);
    }

    FY3::ResourceInfo const resource("Velmora", "Lumbra", "Icons", "2.0.0.1");
    (void)cache.resourceExists(resource);
    if (cache.addOrUpdateResource(resource) == PA::ERROR_NO_ERROR) {
        FUZZ_CHECK(cache.resourceExists(resource) && cache.isResourceUpToDate(resource));
    }
    (void)cache.clearResources();
    return 0;
}
