// Zip archives, which some products ship their installers in. Extraction writes below its destination and nowhere
// else, whatever the entries are called, and fails with the installer's own exception.

#include "installer/artifact/UnzipUtility.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    // Deep enough that an entry which climbs out of it lands in the root, where it is seen.
    auto const destination = root / "a/b/c/d/out";
    boost::filesystem::create_directories(destination);
    auto const archive = qv::test::writeFile(root / "in/Tool.zip", qv::fuzz::asText(data, size));
    try {
        QV::GP::UnzipUtility unzip(archive);
        (void)unzip.countArchivedFiles();
        unzip.extractArchive(destination);
        unzip.closeArchive();
    } catch (std::runtime_error const&) {
    }
    FUZZ_CHECK(qv::fuzz::writesStayIn(root.path().string(), {archive.parent_path().string(), destination.string()}));
    return 0;
}
