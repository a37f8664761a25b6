#include "productdb/common/DownloadTypes.h"
#include "productdb/common/Error.h"
#include "productdb/common/OperationData.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SNPID.h"

#include <gtest/gtest.h>

#include <utility>

namespace QV::PA {
namespace {

TEST(SNPID, IsWrittenInHexadecimalAndThenInBase36)
{
    std::pair<unsigned, char const*> const cases[] = {{0, "000"},    {10, "00a"},    {4095, "fff"}, {4096, "00G"},
                                                      {4116, "010"}, {50735, "ZZZ"}, {50736, "000"}};
    for (auto const& [value, text] : cases) {
        EXPECT_EQ(SNPID(value).toString(), text) << value;
    }
}

TEST(SNPID, IsReadFromTheFirstThreeCharacters)
{
    std::pair<char const*, unsigned> const cases[] = {
        {"fff", 4095}, {"FFF", 4095}, {"00G", 4096}, {"zzz", 50735}, {"abcd", 2748}, {"010", 16}, {"7", 7},
        {"0x1", 5269}, {"", 0},       {"0O1", 0},    {"0i1", 0},     {"a-b", 0},     {"-1", 0},   {" 12", 0}};
    for (auto const& [text, value] : cases) {
        EXPECT_EQ(SNPID::createFromString(text).value(), value) << text;
    }
}

TEST(LibraryTypes, NamesAreTranslatedBothWaysWithNeutralValuesOutsideTheTables)
{
    EXPECT_EQ(translateProductType("PLUGIN"), eProductTypePlugin);
    EXPECT_EQ(translateProductType("3rdparty"), eProductTypeContent);
    EXPECT_EQ(translateProductType("plug"), eProductTypeUnknown);
    EXPECT_EQ(translateProductType(eProductTypeContent), "content");
    EXPECT_EQ(translateProductType(eProductTypeUnknown), "empty");

    EXPECT_EQ(translateTarget("VST64"), eTargetVST64);
    EXPECT_EQ(translateTarget("vst"), eTargetNone);
    EXPECT_EQ(translateTarget(eTargetAll), "All");
    EXPECT_EQ(translateTarget(eTarget{3}), "");
    EXPECT_EQ(translateTarget(eTargetHighestVersion), "");

    EXPECT_EQ(translateDownloadType("driver updates"), eDownloadTypeDriver);
    EXPECT_EQ(translateDownloadType(eDownloadTypePlayer), "");

    EXPECT_EQ(toString(eError{14}), "ERROR_INVALID_HNDL");
    EXPECT_EQ(toString(eError{15}), "INVALID ERROR TYPE");
}

TEST(OperationData, ACopyOwnsItsPayload)
{
    auto const progress = std::make_shared<tProgressData>(tProgressData{.current = 1, .total = 9});
    OperationData original;
    original.text = "scanning";
    original.data = std::make_unique<OperationData::tData<tProgressData>>(progress);

    OperationData copy;
    copy = original;
    progress->current = 2;

    EXPECT_EQ(copy.text, "scanning");
    ASSERT_NE(copy.payload<tProgressData>(), nullptr);
    EXPECT_EQ(copy.payload<tProgressData>()->current, 1u);
    EXPECT_EQ(copy.payload<ErrorStack>(), nullptr);

    original.data = std::make_unique<OperationData::tData<ErrorStack>>(nullptr);
    EXPECT_EQ(OperationData(original).data, nullptr);
}

} // namespace
} // namespace QV::PA
