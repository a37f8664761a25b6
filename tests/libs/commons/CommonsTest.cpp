#include "libs/commons/DownloadLanguage.h"
#include "libs/commons/UPID.h"
#include "libs/commons/UpdatePriority.h"
#include "libs/commons/VersionNumber.h"

#include <gtest/gtest.h>

namespace qv::commons {
namespace {

TEST(UPID, KeepsOnlyHexadecimalDigitsAndWritesTheCanonicalForm)
{
    EXPECT_EQ(toString(toUPID("{00112233 4455-6677:8899AABBCCDDEEFF}")), "00112233-4455-6677-8899-aabbccddeeff");
}

TEST(UPID, NeedsExactly32Digits)
{
    for (auto const count : {0, 31, 33}) {
        EXPECT_THROW(toUPID(std::string(count, 'a')), std::invalid_argument) << count;
    }
}

TEST(UPID, IsOrderedByUnsignedBytes)
{
    EXPECT_LT(toUPID("7fffffff-ffff-ffff-ffff-ffffffffffff"), toUPID("80000000-0000-0000-0000-000000000000"));
}

TEST(UPID, RandomOnesDifferAndAreOfVersion4)
{
    EXPECT_NE(randomUPID(), randomUPID());
    EXPECT_EQ(toString(randomUPID())[14], '4');
}

TEST(VersionNumber, ReadsTheNumbersBeforeTheFirstCharacterThatDoesNotFit)
{
    struct Case
    {
        char const* text;
        char const* components;
        bool hasBuild;
    };
    for (auto const& [text, components, hasBuild] : {
             Case{"", "0.0.0.0", false},
             Case{"v1.2", "0.0.0.0", false},
             Case{"  2.1", "2.1.0.0", false},
             Case{"1-2_3/4 5", "1.2.3.4", true},
             Case{"1.2beta.3", "1.2.0.0", false},
             Case{"1..2", "1.0.0.0", false},
             Case{"1.99999999999", "1.0.0.0", false},
             Case{"1.13.2 (R135)", "1.13.2.135", true},
             Case{"1.2(C7)", "1.2.7.0", false},
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toString(toVersionNumber(text), 4), components);
        EXPECT_EQ(toVersionNumber(text).hasBuild, hasBuild);
    }
}

TEST(VersionNumber, ComparesBuildsOnlyWhenBothHaveOne)
{
    EXPECT_LT(toVersionNumber("1.9.9.9"), toVersionNumber("1.10"));
    EXPECT_LT(toVersionNumber("1.2.3.4"), toVersionNumber("1.2.3.5"));
    EXPECT_EQ(toVersionNumber("1.2.3"), toVersionNumber("1.2.3.5"));
}

TEST(VersionNumber, UnpacksAnInteger)
{
    EXPECT_EQ(toString(toVersionNumberFromBoostVersion(11100016), 3), "1.11.16");
}

TEST(DownloadAttributes, AreReadInAnyCase)
{
    EXPECT_EQ(toDownloadLanguage("JPN"), DownloadLanguage::Japanese);
    EXPECT_EQ(toDownloadLanguage("jp"), DownloadLanguage::Unknown);
    EXPECT_EQ(toUpdatePriority("Critical"), UpdatePriority::Critical);
    EXPECT_EQ(toUpdatePriority(""), UpdatePriority::Unknown);
}

} // namespace
} // namespace qv::commons
