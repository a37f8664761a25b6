// Product-information files: the maker's catalogue of products, which any of its applications may write, and the hints
// file that the cloud sends. What is read writes back as a file that reads as the same products.

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <set>

using namespace QV;

namespace {

/// A product without a UPID of its own gets a new one each time it is read, and keeps it to itself. The writer also
/// drops what is not UTF-8 from texts, so such a product can come back under another's registry key and be left out.
std::set<qv::commons::UPID> identifiedProductsIn(FY3::ProductInfoDB const& products)
{
    std::set<qv::commons::UPID> upids;
    for (auto const* record : products.getKnownProductsByName()) {
        if (!record->isUPIDGenerated()) {
            upids.insert(record->getUPID());
        }
    }
    return upids;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GP::SystemInfo::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    GP::FileName const file(qv::test::writeFile(root / "ProductHints.xml", qv::fuzz::asText(data, size)));
    FY3::ProductInfoDB products;
    if (!products.readProductInfo(file, FY3::ProductInfoDB::eReadModeFull)
        || products.getKnownProductsByName().empty()) {
        return 0;
    }

    GP::FileName const written((root / "Rewritten.xml").string());
    FUZZ_CHECK(products.writeProductInfoFile(written, nullptr, "1.0", true));
    FY3::ProductInfoDB reread;
    FUZZ_CHECK(reread.readProductInfo(written, FY3::ProductInfoDB::eReadModeFull));
    FUZZ_CHECK(identifiedProductsIn(reread) == identifiedProductsIn(products));
    return 0;
}
