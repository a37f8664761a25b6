#include "productdb/common/Scrambling.h"

#include "libs/qvlibs/gp/text/Base64.h"
#include "productdb/common/EnginePreferences.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace QV::FY3::TOOLS {
namespace {

constexpr auto kSeed = EnginePreferences::s_defaultScramblingSeed;

TEST(Scrambling, ATextSurvivesUpToItsFirstZeroByte)
{
    BlowfishKey const key("secret");
    auto const seven = stringEncryption("1234567", key, false);
    auto const eight = stringEncryption("12345678", key, false);

    EXPECT_EQ(GP::base64ToBinary(seven).size(), 8u);
    EXPECT_EQ(GP::base64ToBinary(eight).size(), 16u);
    EXPECT_EQ(stringEncryption(seven, key, true), "1234567");
    EXPECT_EQ(stringEncryption(" \n" + eight + "\r\n", key, true), "12345678");
    EXPECT_EQ(stringEncryption(stringEncryption({"ab\0cd", 5}, key, false), key, true), "ab");
    EXPECT_EQ(stringEncryption("", key, false), "");
    EXPECT_EQ(stringEncryption("not base64!", key, true), "");
}

// Stored rows depend on these values, which were computed apart from this code.
TEST(Scrambling, TheSchemeIsFixedWhateverOrderElementsAreAskedIn)
{
    EXPECT_EQ(getRandomSequenceElement(5, kSeed), 4164519219u);
    EXPECT_NE(getRandomSequenceElement(5, kSeed + 1), 4164519219u);
    EXPECT_EQ(getRandomSequenceElement(1000, kSeed), 4005617770u);
    EXPECT_EQ(getRandomSequenceElement(0, kSeed), 2486951213u);
    EXPECT_EQ(decryptString("3DBKE6QQqYldlXDmzFx1bg==", 5, kSeed), "Grand Piano");
}

TEST(Scrambling, AnIndexBeyondTheSequenceGivesTheEmptyText)
{
    EXPECT_EQ(decryptString("3DBKE6QQqYldlXDmzFx1bg==", kSequenceLength, kSeed), "");
    EXPECT_EQ(decryptString("3DBKE6QQqYldlXDmzFx1bg==", ~std::uint64_t{0}, kSeed), "");
}

TEST(Scrambling, ThreadsGrowOneSequenceTogether)
{
    auto const walk = [] {
        std::uint64_t sum = 0;
        for (std::uint64_t index = 0; index < 50'000; ++index) {
            sum += getRandomSequenceElement(index, kSeed);
        }
        return sum;
    };
    std::vector<std::future<std::uint64_t>> sums(4);
    for (auto& sum : sums) {
        sum = std::async(std::launch::async, walk);
    }
    for (auto& sum : sums) {
        EXPECT_EQ(sum.get(), walk());
    }
    EXPECT_EQ(getRandomSequenceElement(1000, kSeed), 4005617770u);
}

} // namespace
} // namespace QV::FY3::TOOLS
