#include "productdb/database/info/ProductInfo.h"

#include "libs/qvlibs/gp/text/Hash.h"
#include "libs/qvlibs/qvxml/Document.h"
#include "libs/qvlibs/qvxml/OutArchive.h"
#include "tests/productdb/database/ParsedElement.h"
#include "tests/support/products/TestProduct.h"

#include <gmock/gmock.h>

#include <sstream>

namespace QV::FY3 {
namespace {

using namespace qv::test;
using PA::SNPID;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;
using tImageRef = ProductInfo::tImageRef;

ProductInfo read(std::string const& xml)
{
    ProductInfo info;
    EXPECT_TRUE(info << ParsedElement(xml));
    return info;
}

ProductInfo read(TestProduct const& described)
{
    return read(described.xml());
}

/// Without white space between the elements, and with attributes in single quotes.
std::string compact(std::string const& xml)
{
    ParsedElement const element(xml);
    std::ostringstream text;
    pugi::xml_node(element).print(text, "", pugi::format_raw | pugi::format_attribute_single_quote);
    return text.str();
}

std::string write(ProductInfo const& info)
{
    QV::XML::Document document;
    QV::XML::Node root;
    EXPECT_TRUE(document.create("Product") && document.getRoot(root));
    QV::XML::OutArchive archive(root);
    info >> archive;

    std::vector<std::uint8_t> bytes;
    document.write(bytes);
    return compact({bytes.begin(), bytes.end()});
}

TEST(Property, ChoosesTheMostSpecificDefinitionAndAmongEqualsTheLast)
{
    Property<std::string> names("N");
    names << ParsedElement("<P><N target='AU'>au</N><N>first</N><N>any</N><N platform='win' target='VST'>win</N>"
                           "<N minVersion='2'>new</N></P>");

    EXPECT_EQ(names.getValue(PA::eTargetAU, "2.0"_v, ""), "au");
    EXPECT_EQ(names.getValue(PA::eTargetVST, "1.0"_v, ""), "any");
    EXPECT_EQ(names.getValue(PA::eTargetVST, "2.0"_v, ""), "new");
    EXPECT_EQ(names.getValue(PA::eTargetNone, {}, "fallback"), "fallback");
}

TEST(Property, ReadsWholeDecimalAndHexadecimalNumbersOnly)
{
    unsigned int value = 0;
    EXPECT_TRUE(Property<unsigned int>::translateProperty("0x1A2b", value));
    for (auto const* text : {"0X1A", " 1", "1 ", "0x", "-1", "4294967296", "0x100000000", ""}) {
        EXPECT_FALSE(Property<unsigned int>::translateProperty(text, value)) << text;
    }
    EXPECT_EQ(value, 6699U);
}

TEST(ProductInfo, ReadsAnApplication)
{
    auto const info = read(application(1, "Synth").with(R"(
        <Name platform='Win'>Synth for Windows</Name><SNPID>fff00a1</SNPID><ScanMode>USER</ScanMode>
        <ProductFamily><Name>Synths</Name><Version>3</Version></ProductFamily>
        <HostMode>Both</HostMode><AuthAppID>40</AuthAppID><FileExtension>syn</FileExtension>
        <PluginID>junk</PluginID><PluginID>7</PluginID><PluginID>8</PluginID><PluginID fx='TRUE'>0x10</PluginID>
        <VST3ID>junk</VST3ID><VST3ID fx='true'>{0102030405060708090A0B0C0D0E0F10}</VST3ID>
        <Website>only content has one</Website>)"));

    EXPECT_EQ(info.getName(), "Synth");
    EXPECT_EQ(info.getInternalName(), "Synth");
    EXPECT_EQ(info.getPIDString(), "00afff");
    EXPECT_EQ(info.getScanMode(), ProductInfo::eScanModeUser);
    EXPECT_EQ(info.getHostMode(), ProductInfo::eHostModeBoth);
    EXPECT_EQ(info.getPluginID(false), 7U);
    EXPECT_EQ(info.getPluginID(true), 16U);
    EXPECT_FALSE(info.getVST3ID(false));
    EXPECT_THAT(info.getVST3ID(true).value().bytes, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_EQ(info.getWebsite(), "");

    // Its family has become known as a host.
    EXPECT_EQ(read(plugin(2, "Synths 4").with("<AuthAppID>many</AuthAppID>")).getAuthAppID(), 40U);
}

TEST(ProductInfo, ReportsProblemsAndRejectsOnlyWhatIsUnusable)
{
    struct Case
    {
        TestProduct described;
        bool usable;
        std::vector<std::pair<unsigned int, std::string>> notifications;
    };
    auto nameless = content(1, "A");
    nameless.name.clear();

    for (auto const& [described, usable, expected] : std::initializer_list<Case>{
             {nameless, false, {}},
             {plugin(1, "A").asHost(0), false, {{2, "A - invalid AuthAppID specified for application"}}},
             {plugin(1, "A").asHost(2147483649), false, {{2, "A - invalid AuthAppID specified for application"}}},
             {plugin(1, "Lumbra"), true, {{1, "Lumbra - no file extension specified for application"}}},
             {nameless.with("<Name>A</Name><Type>plugin</Type>"),
              true,
              {{2, "No binary name defined for application A"}}},
             {product(1, "A", "toy"), true, {{1, "A- no <Type> tag in product info."}}},
             {product(1, "A", "bundle").with("<Members><Bundle/></Members>"),
              true,
              {{2, "A - no SNPID in bundle declaration"}, {1, "A- no bundle members defined for bundle product"}}},
             {content(1, "A").with("<Flavour><Name>B</Name><SNPID>001010</SNPID></Flavour>"),
              true,
              {{2, "A - Sanity check failed: Flavour PID not in parent PID list: 16"}}},
         }) {
        SCOPED_TRACE(described.xml());
        std::vector<std::pair<unsigned int, std::string>> notifications;
        ProductInfo info;
        info.setNotificationCallback(
            [&](unsigned int code, auto const& text) { notifications.emplace_back(code, text); });
        EXPECT_EQ(info << ParsedElement(described.xml()), usable);
        EXPECT_EQ(notifications, expected);
    }
}

TEST(ProductInfo, ForgetsTheEarlierRecordWhenItReadsAnother)
{
    auto info =
        read(bundle(1, "Box", {content(2, "A")}).superseding(content(3, "B")).with("<Value>4</Value><Logo>l</Logo>"));
    ASSERT_TRUE(info << ParsedElement("<Product><Name>Bare</Name><Type>driver</Type></Product>"));

    EXPECT_EQ(write(info), "<Product><Name>Bare</Name><Type>Driver</Type><WQSEnabled>true</WQSEnabled></Product>");
    EXPECT_TRUE(info.getBundleMembers().empty());
    EXPECT_TRUE(info.isUPIDGenerated());
}

TEST(ProductInfo, FallsBackToItsNameAsRegistryKeyUnlessItIsADriver)
{
    std::string const windowsOnly = "<RegKey platform='win'>W</RegKey>";
    EXPECT_EQ(read(content(1, "A").withRegKey("").with(windowsOnly)).getRegKey(), "A");
    EXPECT_EQ(read(product(1, "A", "driver").withRegKey("").with(windowsOnly)).getRegKey(), "");
}

TEST(ProductInfo, TakesMemberDeclarationsForABundle)
{
    auto const info = read(product(1, "Box", "")
                               .with("<Value>1</Value><BundleValue>9</BundleValue><Members>"
                                     "<Member>00b</Member><Member>00a</Member><Member>00b</Member></Members>"));
    EXPECT_TRUE(info.isBundle());
    EXPECT_EQ(info.getValue(), 9);
    using Member = ProductInfo::BundleMember;
    EXPECT_THAT(info.getBundleMembers(), ElementsAre(Member{SNPID(10), "00a"}, Member{SNPID(11), "00b"}));
}

TEST(ProductInfo, FindsEditionsBySNPIDAlsoInACopy)
{
    ProductInfo info;
    info = read(content(1, "A").with(R"(
        <Flavour><SNPID>005</SNPID></Flavour>
        <Flavour><Value>30</Value><Upgrade>Yes</Upgrade><Name>Full</Name><SNPID>002</SNPID></Flavour>
        <Flavour><Upgrade>Yes</Upgrade><FlavourValue>50</FlavourValue><Name>Upgrade</Name><SNPID>002003</SNPID></Flavour>
        <Flavour><FlavourValue>10</FlavourValue><Name>Lite</Name><SNPID>004</SNPID></Flavour>)"));

    for (auto const& [snpid, name, value] :
         {std::tuple{1U, "A", 0}, {2U, "Full", 30}, {3U, "Upgrade", -1}, {4U, "Lite", 10}}) {
        EXPECT_EQ(info.getFlavour(SNPID(snpid))->getName(), name);
        EXPECT_EQ(info.getFlavourValue(SNPID(snpid)), value);
    }
    EXPECT_EQ(info.getFlavour(SNPID(5)), nullptr);
    EXPECT_EQ(info.getMaxFlavourValue(), 30);
    EXPECT_EQ(info.getFlavours().front().getOwner(), &info);
}

TEST(ProductInfo, ReadsProductSpecificValuesByTheirType)
{
    auto const info =
        read(content(1, "A").with("<ProductSpecific>stray<C type='Number'>x</C><B type='Number'>-12</B>"
                                  "<A>old</A><A type='String'>12</A><D type='number'>1</D></ProductSpecific>"));
    using Value = ProductInfo::tSpecificValues::mapped_type;
    EXPECT_THAT(info.getProductSpecificValues(),
                ElementsAre(Pair("A", Value("12")), Pair("B", Value(-12)), Pair("C", Value(0))));

    std::string key;
    int number = 0;
    EXPECT_TRUE(info.getProductSpecificValue(1, key, number));
    EXPECT_FALSE(info.getProductSpecificValue(0, key, number));
    EXPECT_FALSE(info.getProductSpecificValue(3, key, number));
    EXPECT_EQ(key, "A");
    EXPECT_EQ(number, -12);
}

TEST(ProductInfo, KeepsItsOwnIconBesideAFamilyAndSurvivesDamagedPictureData)
{
    auto const info = read(content(1, "A").with("<ProductFamily><Name>F</Name></ProductFamily><Icon>own</Icon>"
                                                "<Header><Data>abc</Data></Header>"));
    EXPECT_EQ(info.getIcon().kind, tImageRef::eKindFile);
    EXPECT_EQ(info.getHeader().kind, tImageRef::eKindNone);
}

TEST(ProductInfo, TranslatesBetweenRelevanceAndTheLegacyVisibility)
{
    auto const modern = read(content(1, "A").with("<Relevance minVersion='2'><Application>10</Application>"
                                                  "<Application halvexContent='TRUE'>2</Application></Relevance>"));
    EXPECT_EQ(modern.getPoweredBy(), 2U);
    EXPECT_THAT(write(modern), HasSubstr("<Visibility minVersion='2.0.0.0' target='Standalone'>5</Visibility>"));

    auto const legacy = read(content(1, "A").with("<PoweredBy>Lumbra</PoweredBy><Engine>Pellion 2</Engine>"
                                                  "<Version>2.1</Version><Visibility maxVersion='3'>0x7</Visibility>"));
    EXPECT_EQ(legacy.getPoweredBy(), 4U);
    EXPECT_EQ(legacy.getEngineVersion(), "2.1"_v);
    EXPECT_THAT(write(legacy), HasSubstr("<Relevance maxVersion='3.0.0.0'><Application halvexContent='true'>pellion"
                                         "</Application><Application>sivort</Application></Relevance>"));
}

TEST(ProductInfo, IsPoweredByNothingWhenAllItsHostsAreUnknown)
{
    auto const info = read(content(1, "A").with("<Relevance><Application>Nobody</Application></Relevance>"));
    EXPECT_EQ(info.getPoweredBy(), 0U);
    EXPECT_THAT(write(info), Not(HasSubstr("PoweredBy")));
}

TEST(ProductInfo, WritesBackEverythingItReadInTheFormatsOrder)
{
    auto const upid = toString(testUPID(1));
    std::string const executable = compact(fmt::format(R"(<Product hash='abc' version='3'>
        <PS>opaque</PS><UPID>{0}</UPID><Name>A &amp; Ö</Name><InternalName>Inner</InternalName><Type>App</Type>
        <ProductFamily><Name>Family</Name><Version>2</Version></ProductFamily><AuthAppID>41</AuthAppID>
        <PluginID>1</PluginID><PluginID fx='true'>2</PluginID><VST3ID fx='true'>{0}</VST3ID>
        <WQSEnabled>true</WQSEnabled><Company>C</Company><Vendor>V</Vendor><Value>-5</Value>
        <ShopLink>shop</ShopLink><SNPID>00a00G</SNPID>
        <BinName maxOSVersionMac='11.0.0.0' platform='Linux' target='VST AU'>Bin</BinName>
        <Logo><ProductFamily><Name>Other</Name><Version>1</Version></ProductFamily></Logo>
        <FactoryLibrary maxVersion='1.0.0.0'>Short</FactoryLibrary>
        <FactoryLibrary minVersion='2.0.0.0'><Name>Long</Name><Directory mode='subdir'>D</Directory>
            <Relevance><Application>tessaro</Application></Relevance></FactoryLibrary>
        <Supersession minVersion='2.0.0.0'><UPID maxVersion='1.0.0.0'>{0}</UPID></Supersession>
        <HostMode>Engine</HostMode><RegKey platform='Mac'>Key</RegKey><FileExtension>ext</FileExtension>
        <Icon>icon</Icon><Header><Data>AQID</Data></Header>
        <ProductSpecific><N type='Number'>-1</N><S>text</S></ProductSpecific>
        <Flavour><Name>Lite</Name><Value>0</Value><SNPID>00a</SNPID></Flavour><Flavour><Name>Upgrade</Name></Flavour>
        </Product>)",
                                                       upid));
    EXPECT_EQ(write(read(executable)), executable);
}

TestProduct const signedContent = content(1, "A").withRegKey("Key").withAttributes("version='7'").with(R"(
    <SNPID>00a0ff</SNPID><RegKey platform='win'>Other</RegKey>
    <Relevance><Application minVersion='1.2' halvexContent='true'>900</Application><Application>2</Application></Relevance>
    <Flavour><Name>B</Name><Value>5</Value><SNPID>0ff00a</SNPID></Flavour><Flavour><Name>C</Name></Flavour>)");

std::string expectedChecksum()
{
    return GP::HASH::getHash("7" + toString(testUPID(1)) + "00a0ff" + "Key" + "Key0" + "Other1" + "200.0.0.00.0.0.0"
                                 + "90011.2.0.00.0.0.0" + "-10" + "5AFF0" + "\x01\x02\x03\x04\x05",
                             GP::HASH::eHashSHA1);
}

TEST(ProductInfo, VerifiesAChecksumOverItsSortedSections)
{
    auto const withHash = [](std::string const& hash) { return signedContent.withAttributes("hash='" + hash + "'"); };
    auto upperCase = expectedChecksum();
    std::ranges::transform(upperCase, upperCase.begin(), toupper);

    EXPECT_TRUE(read(signedContent).verifyChecksum());
    EXPECT_TRUE(read(withHash(expectedChecksum())).verifyChecksum());
    EXPECT_FALSE(read(withHash(upperCase)).verifyChecksum());
    EXPECT_FALSE(read(withHash(expectedChecksum()).withRegKey("Tampered")).verifyChecksum());
}

TEST(ProductInfo, KeepsItsChecksumWhenWrittenAndReadBack)
{
    EXPECT_EQ(read(write(read(signedContent))).createChecksum(), expectedChecksum());

    // The key of this host would read back as the number of another.
    read(plugin(2, "808").asHost(900));
    EXPECT_EQ(read(write(read(signedContent))).createChecksum(), expectedChecksum());
}

TEST(ProductInfo, NamesALearntHostByNumberBecauseALaterRunMayNotKnowItYet)
{
    read(plugin(2, "Newcomer").asHost(900));
    EXPECT_THAT(write(read(content(1, "A").with("<Relevance><Application>Newcomer</Application></Relevance>"))),
                HasSubstr("<Application>900</Application>"));
}

TEST(ProductInfo, KeepsItsChecksumWhenItsLegacyHostIsUnknown)
{
    for (auto const* elements :
         {"<PoweredBy>Nobody</PoweredBy><Visibility>3</Visibility>",
          "<Visibility maxVersion='1'>2</Visibility><Visibility minVersion='2'>1</Visibility>"}) {
        SCOPED_TRACE(elements);
        auto const original = read(content(1, "A").with(elements));
        auto const copy = read(write(original));
        EXPECT_EQ(copy.createChecksum(), original.createChecksum());
        EXPECT_EQ(copy.getPoweredBy(), 0U);
    }
}

} // namespace
} // namespace QV::FY3
