// Product-information files: the maker's catalogue of products, which any of its applications may write, and the hints
// file that the cloud sends. What is read writes back as a file that reads as the same products.

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <set>
#include <string>
#include <tuple>

using namespace QV;

namespace {

/// Each product's UPID, name and registry key. A product without a UPID of its own gets a new one each time it is read,
/// and keeps it to itself, so it counts without one.
std::multiset<std::tuple<std::string, std::string, std::string>> productsIn(FY3::ProductInfoDB const& products)
{
    std::multiset<std::tuple<std::string, std::string, std::string>> described;
    for (auto const* record : products.getKnownProductsByName()) {
        described.emplace(record->isUPIDGenerated() ? std::string() : toString(record->getUPID()), record->getName(),
                          record->getRegKey());
    }
    return described;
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

    FUZZ_CHECK(productsIn(reread) == productsIn(products));
    return 0;
}
