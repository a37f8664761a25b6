#include "libs/filesystem/HfsPath.h"

#include "tests/support/TemporaryRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv::filesystem {
namespace {

using namespace std::string_literals;

TEST(HfsPath, ConvertsBothWays)
{
    for (auto const& [posix, hfs] : {std::pair{"/", "System:"},
                                     {"/Users/me/a b.txt", "System:Users:me:a b.txt"},
                                     {"/Users/me/", "System:Users:me:"},
                                     {"/12:30/:x:", "System:12/30:/x/"},
                                     {"/System/.../Größe", "System:System:...:Größe"},
                                     {"", ""}}) {
        EXPECT_EQ(posix_to_hfs_path(posix), hfs);
        EXPECT_EQ(hfs_to_posix_path(hfs), posix);
    }
}

TEST(HfsPath, EveryNameSurvivesTheRoundTrip)
{
    for (int byte = 1; byte < 256; ++byte) {
        if (auto const character = static_cast<char>(byte); character != '/') {
            auto const path = "/"s + character + "a/b" + character + "/" + std::string(3, character);
            EXPECT_EQ(hfs_to_posix_path(posix_to_hfs_path(path)), path);
        }
    }
}

TEST(HfsPath, NormalisesPosixPathsByTheirText)
{
    EXPECT_EQ(posix_to_hfs_path("/a/./b/../c//d"), "System:a:c:d");
    EXPECT_EQ(posix_to_hfs_path("/a/b/.."), "System:a");
    EXPECT_EQ(posix_to_hfs_path("/../.."), "System:");
    EXPECT_EQ(hfs_to_posix_path(posix_to_hfs_path("missing")), std::filesystem::current_path() / "missing");
}

TEST(HfsPath, OtherVolumesLieAmongTheMountedOnes)
{
    test::TemporaryRoot const root;
    EXPECT_EQ(hfs_to_posix_path("Disc/1::Sounds:"), (root / "Volumes/Disc:1/Sounds/").string());
}

TEST(HfsPath, RefusesWhatIsNoSoundColonPath)
{
    for (auto const* text : {"", "name", "/a:b", ":a:b"}) {
        EXPECT_FALSE(is_hfs_path(text)) << text;
        EXPECT_EQ(hfs_to_posix_path(text), "") << text;
    }
    for (auto const& text : {"System:a:..:b"s, "System:."s, "..:etc"s, "System:a\0b"s}) {
        EXPECT_TRUE(is_hfs_path(text)) << text;
        EXPECT_EQ(hfs_to_posix_path(text), "") << text;
    }
}

} // namespace
} // namespace qv::filesystem
