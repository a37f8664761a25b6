// The container files of content libraries, which carry their product information and their resources. Nothing that
// a container says may make Portavo write outside the folders it writes into, and extracted resources go with the
// object that extracted them.

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/engine/resources/ExtractedResources.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/products/Installations.h"

#include <boost/filesystem/operations.hpp>

using namespace QV;
namespace fs = boost::filesystem;

namespace {

// Reads the container's own tables. One that does not open ends only this step; the caller goes on
// to the other readers with the same file.
void readStructure(GP::FileName const& file)
{
    GP::FileContainerStorage container;
    if (!container.open(file, GP::eAccessRead)) {
        return;
    }
    std::vector<std::uint8_t> block;
    (void)container.getReservedData(block);
    (void)container.getProductVersion();
    auto const& parser = container.getParser();
    for (auto const& table : container.getAvailableContentTocs()) {
        // In a container of 1000 bytes, a table's data may start at 1000 but not at 1001, unless
        // the table has no entries and so nothing to read there.
        FUZZ_CHECK(parser.getDataOffset(table) <= container.getSize() || table.entryCount == 0);
    }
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
    auto const input = root / "Volumes/Library";
    auto const work = root / "work";
    fs::create_directories(input);
    fs::create_directories(work);
    GP::FileName const file(qv::test::writeFile(input / "Library.qvcnt", qv::fuzz::asText(data, size)));

    readStructure(file);
    {
        // Lives in a scope of its own, so that its destructor has run before the work folder is
        // checked to be empty.
        FY3::ExtractedResources const resources(file, GP::FileName(work));
        FUZZ_CHECK(resources.extractedCount() <= resources.matchedCount());
        // Checked while the resources still exist, since a stray file might be gone after their
        // removal.
        FUZZ_CHECK(qv::fuzz::writesStayIn(root.path().string(), {input.string(), work.string()}));
    }
    FUZZ_CHECK(fs::is_empty(work));

    FY3::ProductInfoDB products;
    FY3::ProductInfo const* record = nullptr;
    qv::commons::VersionNumber version;
    // The record starts as null and is tested besides the result, so its type is read only if
    // there is one.
    if (products.readProductInfoMonolith(file, &record, version, true) && record) {
        FUZZ_CHECK(record->getType() == PA::eProductTypeContent);
    }
    // Only now is the shared info folder allowed too: reading product information may write there,
    // extracting resources may not.
    FUZZ_CHECK(qv::fuzz::writesStayIn(root.path().string(),
                                      {input.string(), work.string(), qv::test::sharedInfoFolder().string()}));
    return 0;
}
