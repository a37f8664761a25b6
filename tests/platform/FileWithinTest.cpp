#include "platform/files/RegularFile.h"

#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

namespace qv::platform {
namespace {

using testing::HasSubstr;

constexpr std::uint64_t limit = 1024;

TEST(FileWithin, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting)
{
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        test::TemporaryRoot root;
        auto const file = root / "start.xml";
        inTheWay.make(file, limit);

        if (!test::returnsInTime([&] { static_cast<void>(readFileWithin(file, limit)); })) {
            ADD_FAILURE() << "The read did not return";
            continue;
        }
        auto const read = readFileWithin(file, limit);
        EXPECT_FALSE(read.contents);
        EXPECT_THAT(read.refusal, HasSubstr(inTheWay.refusal));
        EXPECT_FALSE(openFileWithin(file, limit).descriptor);
    }
}

TEST(FileWithin, ReadsARegularFileUpToTheLimitAndCallsAMissingOneNoRefusal)
{
    test::TemporaryRoot root;
    auto const full = test::writeFile(root / "full", std::string(limit, 'x'));
    auto const linked = root / "linked";
    boost::filesystem::create_symlink(full, linked);

    EXPECT_EQ(readFileWithin(full, limit).contents, std::string(limit, 'x'));
    EXPECT_EQ(readFileWithin(linked, limit).contents, std::string(limit, 'x'));
    auto const opened = openFileWithin(full, limit);
    EXPECT_TRUE(opened.descriptor);
    EXPECT_EQ(opened.size, limit);

    auto const missing = readFileWithin(root / "missing", limit);
    EXPECT_FALSE(missing.contents);
    EXPECT_EQ(missing.refusal, "");
}

} // namespace
} // namespace qv::platform
