#include "libs/qvlibs/qvxml/Document.h"
#include "productdb/database/conditions/TargetInfo.h"
#include "productdb/database/conditions/VersionSpecifier.h"
#include "productdb/database/conditions/XML.h"
#include "tests/productdb/database/ParsedElement.h"

#include <gmock/gmock.h>

namespace QV::FY3 {
namespace {

using namespace qv::test;

TargetInfo condition(std::string const& attributes)
{
    ParsedElement const element("<BinName " + attributes + "/>");
    TargetInfo read;
    read << element;
    return read;
}

TEST(TargetInfo, AppliesByTargetVersionPlatformAndSystem)
{
    struct Case
    {
        char const* attributes;
        bool appliesToVST2_0;
        unsigned int specificity;
    };
    for (auto const& [attributes, applies, specificity] : std::initializer_list<Case>{
             {"", true, 0},
             {"target='VST, VST64;AU'", true, 5},
             {"target='AU VST3'", false, 7},
             {"target='vst'", false, 8},
             {"target='VST' minVersion='2.0'", true, 8},
             {"minVersion='2.0.1'", false, 1},
             {"minVersion='1' maxVersion='2'", true, 2},
             {"maxVersion='1.9'", false, 1},
             {"minVersion='3.0' maxVersion='2.0'", true, 2},
             {"platform='MAC'", true, 0},
             {"platform='pc'", false, 0},
             {"platform='amiga'", true, 0},
             {"maxOSVersionWin='7' minOSVersionMac='10.15'", true, 1},
             {"maxOSVersionMac='10.14'", false, 1},
             {"os_min='11'", false, 1},
             {"os_min='10.15' os_max='10.12'", true, 2},
         }) {
        SCOPED_TRACE(attributes);
        auto const read = condition(attributes);
        EXPECT_EQ(read.doesApply(PA::eTargetVST, "2.0"_v), applies);
        EXPECT_EQ(read.getSpecificity(), specificity);
    }
}

TEST(TargetInfo, IsDefaultOnlyWithoutAnyRestriction)
{
    EXPECT_TRUE(condition("target='All' platform='any'").isDefault());
    for (auto const* attributes : {"target='VST'", "maxVersion='1'", "platform='mac'", "minOSVersionLinux='5'"}) {
        EXPECT_FALSE(condition(attributes).isDefault()) << attributes;
    }
}

TEST(VersionSpecifier, IncludesItsBoundsAndDropsCrossedOnes)
{
    VersionSpecifier const window("1.0"_v, "2.0"_v);
    for (auto const& version : {"1.0"_v, "2.0"_v, ""_v}) {
        EXPECT_TRUE(window.checkVersion(version)) << version;
    }
    for (auto const& version : {"0.9"_v, "2.0.1"_v}) {
        EXPECT_FALSE(window.checkVersion(version)) << version;
    }

    VersionSpecifier crossed;
    EXPECT_FALSE(crossed << ParsedElement("<A minVersion='2' maxVersion='1'/>"));
    EXPECT_FALSE(crossed.isBounded());
}

TEST(Feasibility, AdmitsOnlyElementsForThisSystem)
{
    for (auto const& [attributes, feasible] : std::initializer_list<std::pair<std::string, bool>>{
             {"platform='All'", true},
             {"platform='Mac' minOSVersion='10.15' maxOSVersionMac='10.15'", true},
             {"platform='mac'", false},
             {"platform=''", false},
             {"minOSVersion='10.16'", false},
             {"maxOSVersion='10.14'", false},
             {"minOSVersionMac='11'", false},
             {"maxOSVersionMac='10.9'", false},
         }) {
        ParsedElement const element("<A " + attributes + "/>");
        EXPECT_EQ(XML::get().isNodeFeasible(element), feasible) << attributes;
    }

    QV::XML::Document document;
    QV::XML::Node node;
    ASSERT_TRUE(document.create("A") && document.getRoot(node));
    node.addAttribute("platform", "");
    EXPECT_TRUE(XML::get().isNodeFeasible(node));
    node.addAttribute("minOSVersion", "11");
    EXPECT_FALSE(XML::get().isNodeFeasible(node));
}

TEST(Feasibility, ReadsTheFirstFeasibleChildAndNoLaterOne)
{
    ParsedElement const parent("<P><Name platform='Win'>a</Name><Name>b</Name><Name>c</Name>"
                               "<Blank> 1</Blank><Blank>2</Blank><Plus>+3</Plus><Minus>-4</Minus></P>");
    auto const& xml = XML::get();

    std::string name;
    EXPECT_TRUE(xml.readNode(parent, "Name", name));
    EXPECT_FALSE(xml.readNode(parent, "Missing", name));
    EXPECT_EQ(name, "b");

    int number = 0;
    EXPECT_TRUE(xml.readNode(parent, "Plus", number));
    EXPECT_FALSE(xml.readNode(parent, "Blank", number));
    EXPECT_EQ(number, 3);

    unsigned int positive = 0;
    EXPECT_FALSE(xml.readNode(parent, "Minus", positive));
}

} // namespace
} // namespace QV::FY3
