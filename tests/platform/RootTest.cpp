#include "platform/Root.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <list>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using test::ScopedEnvironment;

TEST(Root, ComesFromTheEnvironmentAtEachCall)
{
    struct Case
    {
        std::optional<std::string> chosen;
        std::optional<std::string> dataHome;
        std::string expected;
    };
    ScopedEnvironment const home("HOME", "/home/ada/");
    for (auto const& [chosen, dataHome, expected] : {
             Case{"/a b/x/../root//", "/data", "/a b/root"},
             Case{"sandbox", {}, (fs::current_path() / "sandbox").string()},
             Case{"", "/data", "/data/portavo"},
             Case{{}, {}, "/home/ada/.local/share/portavo"},
         }) {
        ScopedEnvironment const rootVariable("PORTAVO_ROOT", chosen);
        ScopedEnvironment const dataVariable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(root().string(), expected);
        EXPECT_EQ(systemPath("/").string(), expected);
        EXPECT_EQ(systemPath("/Library/Audio").string(), expected + "/Library/Audio");
        EXPECT_EQ(standardFolder(StandardFolder::UserDownloads).string(), expected + "/home/ada/Downloads");
    }
}

TEST(Root, TemporaryFolderIsPrivateAndNeverALink)
{
    test::TemporaryRoot const root;
    fs::create_directory(root / "tmp");
    EXPECT_EQ(temporaryFolder(), root / "tmp");
    EXPECT_EQ(fs::status(root / "tmp").permissions(), fs::owner_all);

    fs::rename(root / "tmp", root / "elsewhere");
    fs::create_symlink(root / "elsewhere", root / "tmp");
    EXPECT_EQ(temporaryFolder(), std::nullopt);
}

TEST(Root, EnteringItPointsTheEnvironmentThereAndCanBeRepeated)
{
    test::TemporaryRoot const dataHome;
    std::list<ScopedEnvironment> variables;
    for (auto const* name :
         {"PORTAVO_ROOT", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
        variables.emplace_back(name, std::nullopt);
    }
    variables.emplace_back("XDG_DATA_HOME", dataHome.path().string());
    variables.emplace_back("HOME", "/home/ada");
    variables.emplace_back("PATH", "/bin");
    auto const expected = (dataHome / "portavo").string();

    ASSERT_TRUE(enterRoot());
    ASSERT_TRUE(enterRoot());

    EXPECT_EQ(root(), expected);
    EXPECT_EQ(fs::temp_directory_path(), expected + "/tmp");
    EXPECT_EQ(std::getenv("PATH"), expected + "/usr/bin:" + expected + "/usr/sbin:/bin");
    EXPECT_STREQ(std::getenv("XDG_CONFIG_DIRS"), "/home/ada/.config:/etc/xdg");
    EXPECT_TRUE(fs::is_directory(expected + "/Users/Shared"));
    EXPECT_THAT(test::readFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs"),
                testing::HasSubstr("XDG_DOWNLOAD_DIR=\"" + expected + "/home/ada/Downloads\"\n"));
}

} // namespace
} // namespace qv::platform
