// Product-information files: the maker's catalogue of products, which any of its applications may write, and the hints
// file that the cloud sends. What is read writes back as a file that reads as the same products.

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <algorithm>
#include <set>

using namespace QV;

namespace {

/// A product without a UPID of its own gets a new one each time it is read, and keeps it to itself.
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

    // The writer drops from texts what XML cannot carry (bytes that are not UTF-8, control characters), so a product
    // without a UPID of its own whose name changed that way can come back under another product's registry key. The
    // reader then rightly takes it for an info of that product: it takes that product's UPID and, with a higher info
    // version, replaces it, still marked as a product without a UPID of its own. So every identified product's UPID
    // comes back, though not always identified, and none comes back identified that was not.
    auto const identified = identifiedProductsIn(products);
    FUZZ_CHECK(std::ranges::includes(identified, identifiedProductsIn(reread)));
    FUZZ_CHECK(
        std::ranges::all_of(identified, [&](auto const& upid) { return reread.getKnownProduct(upid) != nullptr; }));
    return 0;
}
