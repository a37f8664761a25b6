/*
 * Checks small client helpers: the wording of byte counts, the size of a folder on disk and a
 * keychain lookup that fails.
 */
#include "client/common/Conversions.h"
#include "client/common/FileSystemFunctions.h"
#include "client/common/Keychain.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/Printers.h"

#include <boost/filesystem/operations.hpp>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

TEST(HumanReadableBytes, RoundsToAWholeNumberOfTheLargestUnit)
{
    // Units go in steps of 1000: 2'600'000 bytes are 2.6 MB and round to 3, and the largest
    // quint64, about 18.4 EB, gives 18.
    std::pair<quint64, char const*> const cases[]{
        {0, "0\u00a0Bytes"},      {999, "999\u00a0Bytes"}, {1000, "1\u00a0kB"},
        {2'600'000, "3\u00a0MB"}, {~0ULL, "18\u00a0EB"},
    };
    for (auto const& [bytes, text] : cases) {
        EXPECT_EQ(humanReadableBytes(bytes), text);
    }
}

TEST(SizeOnDisk, SumsAFolderWithoutFollowingLinks)
{
    test::TemporaryRoot const root;
    test::writeFile(root / "big", std::string(1000, 'x'));
    test::writeFile(root / "folder/inner/file", "12345");
    boost::filesystem::create_symlink("../big", root / "folder/link");

    // The link counts with the 6 characters of its target, not the 1000 bytes behind it: 5 + 6 =
    // 11.
    EXPECT_EQ(sizeOnDiskInBytes(root / "folder"), 5 + std::string_view("../big").size());
    // A missing path has size 0 and does not throw.
    EXPECT_EQ(sizeOnDiskInBytes(root / "missing"), 0u);
}

TEST(Keychain, WithoutAServiceFailsInsteadOfFindingNothing)
{
    EXPECT_THAT([] { std::ignore = Keychain("Portavo").retrieve("API"); },
                testing::ThrowsMessage<keychain_error>("SecKeychainFindGenericPassword() - errno -25291"));
}

} // namespace
} // namespace qv::cloud::client
