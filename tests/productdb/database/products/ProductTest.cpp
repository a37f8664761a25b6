/*
 * Checks how Product turns a parsed description, stored preferences and bundles on disk into
 * folders, versions and an installation state. A test describes a product, writes preferences or
 * bundles for it, and lets the fixture parse the description into a ProductInfo, build a Product
 * over it and scan. Whatever a scan has to find must be stored before it runs, and later changes
 * show up after another scan of the same Product. The tests of writing go the other way: they call
 * createInstallation or the setters and compare the stored preferences with what the getters
 * return.
 */
#include "productdb/database/products/Product.h"

#include "productdb/database/products/EngineCfg.h"
#include "tests/productdb/database/ParsedElement.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/products/Installations.h"

#include <gmock/gmock.h>

#include <list>

namespace QV::FY3 {
namespace {

using namespace qv::test;
using namespace std::string_literals;
using qv::platform::PreferenceScope;
using qv::platform::PropertyMap;
using testing::ElementsAre;

// Keeps the descriptions and products of one test alive together. A Product is built from the
// address of its ProductInfo, so both sit in lists, whose elements stay put as more are added.
// References returned by make and scan therefore hold until the test ends.
class ProductTest : public testing::Test
{
protected:
    // The flag is static and outlives the fixture. Resetting it here, not at the end of the test
    // that sets it, keeps it from leaking into the next test even after a failed assertion.
    ~ProductTest() override { EngineCfg::s_bUnitTestsMode = false; }

    Product& make(TestProduct const& described, PrivilegedPreferences privileged = directPreferences())
    {
        auto& info = m_infos.emplace_back();
        // A description that cannot be read is recorded as a failure, but the test goes on with a
        // Product built over whatever was parsed.
        EXPECT_TRUE(info << ParsedElement(described.xml()));
        return m_products.emplace_back(&info, std::move(privileged));
    }

    Product& scan(TestProduct const& described, PrivilegedPreferences privileged = directPreferences())
    {
        auto& made = make(described, std::move(privileged));
        made.scanProductInstallation();
        return made;
    }

    TemporaryRoot root;

private:
    // Declared ahead of the products and so destroyed after them: no Product outlives the
    // ProductInfo it points to.
    std::list<ProductInfo> m_infos;
    std::list<Product> m_products;
};

TEST_F(ProductTest, FindsEachBinaryOfAnApplicationWithItsOwnVersion)
{
    auto const synth = application(1, "Synth 1.5");
    // The number in brackets becomes the fourth part of the version, so 1.5.0 (R12) is expected
    // below as 1.5.0.12.
    auto const folder = installApplication(synth, "1.5.0 (R12)");
    // The versions differ from target to target, so that one binary's version reported for another
    // is noticed.
    std::map<PA::eTarget, std::string> const plugins{{PA::eTargetVST64, "1.1"},
                                                     {PA::eTargetRTAS, "1.2"},
                                                     {PA::eTargetAU, "1.3"},
                                                     {PA::eTargetAAX64, "2.4"},
                                                     {PA::eTargetVST3, "1.6"}};
    std::map<PA::eTarget, std::string> folders;
    for (auto const& [target, version] : plugins) {
        folders[target] = colonFolder(installPlugin(synth, target, version));
    }

    auto const& found = scan(synth);
    EXPECT_EQ(found.getInstallDir(PA::eTargetStandalone), colonFolder(folder));
    EXPECT_EQ(toString(found.getInstalledVersion(PA::eTargetStandalone), 4), "1.5.0.12");
    for (auto const& [target, version] : plugins) {
        EXPECT_EQ(found.getInstalledVersion(target), qv::commons::toVersionNumber(version)) << target;
        EXPECT_EQ(found.getInstallDir(target), folders[target]);
    }
    EXPECT_EQ(found.getInstalledVersion(PA::eTargetHighestVersion), "2.4"_v);
    EXPECT_TRUE(isNull(found.getInstalledVersion(PA::eTargetAll)));
}

TEST_F(ProductTest, StaysInstalledWithoutAVersionWhenItsBundleIsDamaged)
{
    auto const synth = application(1, "Synth");
    auto const folder = installApplication(synth, "1.0");
    auto& found = scan(synth);

    // An unclosed tag cannot be parsed as a property list. The first scan has already read 1.0, so
    // the second one must also drop a version it knew, while the product still counts as
    // installed.
    writeFile(folder / "Synth.app/Contents/Info.plist", "<plist");
    found.scanProductInstallation();
    EXPECT_TRUE(found.isReallyInstalled(false));
    EXPECT_TRUE(isNull(found.getInstalledVersion(PA::eTargetStandalone)));
}

TEST_F(ProductTest, DecidesItsStateByTypeAndPreferences)
{
    struct Case
    {
        TestProduct described;
        // Without a value the product gets no preference domain at all; an empty map gives it a
        // domain that holds nothing. The first two rows differ in just this and end as not
        // installed and installed.
        std::optional<PropertyMap> preferences;
        Product::eInstallationState state;
    };
    PropertyMap const contentOnly{{"ContentDir", "System:Library"s}};

    // For a product without a type the domain alone is enough. Content needs a ContentDir that is
    // a string, so the number 5 does not count. An application counts with an InstallDir even if
    // that is empty, but not with InstallVSTDir alone. ContentDir on its own is enough for the
    // application numbered 0x930 and not for number 1.
    for (auto const& [described, preferences, state] : std::initializer_list<Case>{
             {product(1, "No domain", ""), std::nullopt, Product::eNotInstalled},
             {product(1, "No type", ""), PropertyMap{}, Product::eInstalled},
             {content(1, "No folder"), PropertyMap{}, Product::eNotInstalled},
             {content(1, "Wrong type of value"), PropertyMap{{"ContentDir", 5}}, Product::eNotInstalled},
             {application(1, "Empty folder"), PropertyMap{{"InstallDir", ""s}}, Product::eInstalled},
             {application(1, "VST folder only"), PropertyMap{{"InstallVSTDir", "System:VST:"s}},
              Product::eNotInstalled},
             {application(1, "Content only"), contentOnly, Product::eNotInstalled},
             {application(0x930, "Legacy library"), contentOnly, Product::eInstalled},
             {application(1, "Engine").with("<HostMode>engine</HostMode>"), PropertyMap{}, Product::eDetected},
             {application(1, "Host").with("<HostMode>host</HostMode>"), PropertyMap{}, Product::eNotInstalled},
             {bundle(1, "Box", {content(2, "A")}), PropertyMap{}, Product::eMightBeBundle},
         }) {
        // Registering comes first because the loop writes nothing for an empty map, and the domain
        // would then not exist.
        if (preferences) {
            registerProduct(described);
            for (auto const& [key, value] : *preferences) {
                setPreference(described, key, value);
            }
        }
        EXPECT_EQ(scan(described).getInstallationState(), state) << described.name;
    }
}

TEST_F(ProductTest, AlignsTheFoldersOfContent)
{
    struct Case
    {
        PropertyMap preferences;
        char const* contentDir;
        char const* installDir;
    };
    int number = 0;
    // ContentDir wins over SystemContentDir as soon as it is present, even when empty, which gives
    // the bare root "/:". A lone folder serves both getters. From "/:System:C" the content folder
    // loses the leading "/:" while the install folder keeps it, and both gain the closing colon.
    for (auto const& [preferences, contentDir, installDir] : std::initializer_list<Case>{
             {{{"ContentDir", "System:A"s}}, "System:A:", "System:A:"},
             {{{"SystemContentDir", "System:B:"s}}, "System:B:", "System:B:"},
             {{{"ContentDir", ""s}, {"SystemContentDir", "System:B:"s}}, "/:", "/:"},
             {{{"InstallDir", "/:System:C"s}}, "System:C:", "/:System:C:"},
             {{{"InstallDir", "System:C:"s}, {"ContentDir", "System:D:"s}}, "System:D:", "System:C:"},
         }) {
        // A new name for each row gives the library preferences of its own. With a shared name,
        // ContentDir from the first row would still win in the second.
        auto const library = content(1, std::to_string(++number));
        for (auto const& [key, value] : preferences) {
            setPreference(library, key, value);
        }

        auto const& found = scan(library);
        EXPECT_EQ(found.getContentDir(), contentDir);
        // Content has no binaries, yet it answers a plug-in target with its install folder. No row
        // stores a ContentVersion, and 1.0 is expected all the same.
        EXPECT_EQ(found.getInstallDir(PA::eTargetVST3), installDir);
        EXPECT_EQ(found.getInstalledVersion(PA::eTargetAll), "1.0"_v);
    }
}

TEST_F(ProductTest, ReadsTheUsersPreferencesOnlyOnRequestAndAfterThoseOfAllUsers)
{
    auto const library = content(1, "Drums");
    auto const folder = installContent(library, "1.0");
    auto const user = preferencesOf(library, PreferenceScope::User);
    // The expectations below compare against these user values, so the test stops if they cannot
    // be written.
    ASSERT_TRUE(user.setValue("ContentDir", "System:Mine:"s) && user.setValue("ContentVersion", "2.0"s));

    EXPECT_EQ(scan(library).getContentVersion(), "1.0"_v);
    // Same name, hence same preferences, but now the user's are read as well. They come second:
    // the version rises from 1.0 to 2.0, while the folder stays the one found for all users.
    auto const& both = scan(library.with("<ScanMode>user</ScanMode>"));
    EXPECT_EQ(both.getContentVersion(), "2.0"_v);
    EXPECT_EQ(both.getContentDirAsPath(), folder.string() + "/");
}

TEST_F(ProductTest, RescansKeepTheFolderAndOnlyRaiseTheContentVersion)
{
    auto const library = content(1, "Drums");
    auto const folder = installContent(library, "2.0");
    auto& found = scan(library);
    // Written after the first scan, which has already settled the folder. The rescans must not
    // take this one over.
    setPreference(library, "ContentDir", "System:Elsewhere:"s);

    // The order of the pairs matters, since the same Product is scanned again: 1.0 leaves the
    // known 2.0 alone, then 2.1 raises it. The other way round, 1.0 would find 2.1 already in
    // place.
    for (auto const& [stored, expected] : {std::pair{"1.0"s, "2.0"_v}, {"2.1"s, "2.1"_v}}) {
        setPreference(library, "ContentVersion", stored);
        found.scanProductInstallation();
        EXPECT_EQ(found.getInstalledVersion(PA::eTargetStandalone), expected);
    }
    EXPECT_EQ(found.getContentDir(), colonFolder(folder));
}

TEST_F(ProductTest, IsInstalledAsSoonAsItsInstallationIsCreated)
{
    auto const library =
        content(1, "Drums").with("<ProductSpecific><A>text</A><B type='Number'>-3</B></ProductSpecific>");
    // Deliberately not scanned: createInstallation itself has to leave the product in the
    // installed state.
    auto& made = make(library);

    EXPECT_EQ(made.createInstallation(GP::FileName("System:Kits:Drums.qvcnt"), "1.2.3.4"_v), PA::ERROR_NO_ERROR);
    EXPECT_TRUE(made.isReallyInstalled(false));
    EXPECT_EQ(preferencesOf(library).values(),
              (PropertyMap{{"ContentDir", "System:Kits:"s}, {"ContentVersion", "1.2.3"s}, {"A", "text"s}, {"B", -3}}));

    // An application is refused as the wrong kind of product. The library without privileged
    // functions fails even though its domain exists since the first call; setContentDir, by
    // contrast, can write to an existing domain itself.
    EXPECT_EQ(make(application(2, "App")).createInstallation(GP::FileName("System:A:"), {}), PA::ERROR_INVALID_REQUEST);
    EXPECT_EQ(make(library, {}).createInstallation(GP::FileName("System:A:"), {}), PA::ERROR_OPERATION_FAILED);
}

TEST_F(ProductTest, NeverHandsAKeyWithASlashOrZeroByteToTheHelper)
{
    // A strict mock fails the test on any call without an expectation, and none is set. The error
    // codes alone would not show whether the helper had been reached.
    testing::StrictMock<testing::MockFunction<bool(std::string const&, std::string const&, std::string const&)>> helper;
    // The s suffix keeps the bytes behind the zero. As a plain C string the second key would end
    // at "evil" and be an ordinary one.
    for (auto const& key : {"x/../../evil"s, "evil\0x"s}) {
        ProductInfo info;
        info.createDummyInfo({}, "Evil", key);
        Product hostile(&info, {.writeString = helper.AsStdFunction()});

        EXPECT_EQ(hostile.createInstallation(GP::FileName("System:A:"), {}), PA::ERROR_OPERATION_FAILED);
        EXPECT_EQ(hostile.setInstallDir(PA::eTargetStandalone, "System:A:", Product::eWrite),
                  PA::ERROR_OPERATION_FAILED);
        EXPECT_EQ(hostile.setContentDir("System:A:", Product::eWrite), PA::ERROR_OPERATION_FAILED);
    }
}

TEST_F(ProductTest, StoresAMovedFolderAsGivenAndReadsTheVersionThere)
{
    auto const synth = application(1, "Synth");
    installApplication(synth, "1.0");
    auto& found = scan(synth);
    writeBundle(root / "Moved" / "Synth.vst", "3.0");
    // The result has no closing colon, which lets the test tell the stored value, kept as given,
    // from the getter's value, which has the colon added.
    auto const moved = GP::FileName::POSIX2HFSPath((root / "Moved").string());

    EXPECT_EQ(found.setInstallDir(PA::eTargetVST64, moved, Product::eWrite), PA::ERROR_NO_ERROR);
    EXPECT_EQ(preferencesOf(synth).get<std::string>("InstallVST64Dir"), moved);
    // No scan follows the move. setInstallDir itself has read 3.0 from the bundle in the new
    // folder.
    EXPECT_EQ(found.getInstalledVersion(PA::eTargetVST64), "3.0"_v);

    // The folder holds no RTAS plug-in, and the call reports an invalid argument. The Product
    // takes the folder over nevertheless, so an error here does not mean that nothing changed.
    EXPECT_EQ(found.setInstallDir(PA::eTargetRTAS, moved, Product::eWrite), PA::ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(found.getInstallDir(PA::eTargetRTAS), moved + ":");
}

TEST_F(ProductTest, WritesAnExistingDomainItselfWhenTheHelperFails)
{
    auto const library = content(0x315, "Drums");
    // Empty privileged functions stand for a helper that cannot write. The first attempt fails
    // because there is no domain yet; after registerProduct the same kind of call succeeds.
    auto& made = make(library, {});
    EXPECT_EQ(made.setContentDir("System:A", Product::eWrite), PA::ERROR_OPERATION_FAILED);

    registerProduct(library);
    EXPECT_EQ(made.setContentDir("/:System:B", Product::eWrite), PA::ERROR_NO_ERROR);
    EXPECT_EQ(made.getContentDir(), "System:B:");
    // eNoWrite reports success but leaves the preferences alone: the final comparison still finds
    // System:B, in the form it was given, under the key SystemContentDir.
    EXPECT_EQ(made.setContentDir("System:C", Product::eNoWrite), PA::ERROR_NO_ERROR);
    EXPECT_EQ(preferencesOf(library).values(), (PropertyMap{{"SystemContentDir", "/:System:B"s}}));
}

TEST_F(ProductTest, PrefersStoredProductSpecificValuesToTheDefaults)
{
    auto const library =
        content(1, "Drums").with("<ProductSpecific><A>default</A><B type='Number'>1</B></ProductSpecific>");
    // B now has both a default of 1 and a stored 2, while A has just its default.
    setPreference(library, "B", 2);
    auto const& found = scan(library);

    std::string text;
    int number = 0;
    EXPECT_TRUE(found.getProductSpecificValue("A", text) && found.getProductSpecificValue("B", number));
    // Asking for text as a number fails, and so does asking for a stored A. Neither call may touch
    // its output: text and number are compared afterwards.
    EXPECT_FALSE(found.getProductSpecificValue("A", number));
    EXPECT_FALSE(found.getRegistryValue("A", text));
    EXPECT_EQ(text, "default");
    EXPECT_EQ(number, 2);
}

TEST_F(ProductTest, NamesItsBinariesAndEditions)
{
    // The BinName element renames the AU binary alone; the extension comes from the target. The
    // edition's 002 is read as the number 2, and an unknown edition falls back to the product's
    // name.
    auto const& synth = make(plugin(1, "Synth")
                                 .with("<BinName target='AU'>Unit</BinName>"
                                       "<Flavour><Name>Pro</Name><Value>1</Value><SNPID>002</SNPID></Flavour>"));
    EXPECT_EQ(synth.getBinaryName(PA::eTargetAU), "Unit.component");
    EXPECT_EQ(synth.getBinaryName(PA::eTargetDXi), "Synth.dll");
    EXPECT_EQ(synth.getBinaryName(PA::eTargetAll), "");
    EXPECT_EQ(synth.getDisplayName(PA::SNPID(2)), "Pro");
    EXPECT_EQ(synth.getDisplayName(PA::SNPID(3)), "Synth");
    EXPECT_TRUE(synth.isUpgradeable());

    // The name handed to application is empty, and the added Name element does not reach the
    // binary name, which is left with nothing but its extension.
    auto const& bare = make(application(2, "").with("<Name>Bare</Name>"));
    EXPECT_EQ(bare.getBinaryName(PA::eTargetStandalone), ".app");
    EXPECT_FALSE(bare.isUpgradeable());
}

TEST_F(ProductTest, DerivesItsShopLink)
{
    // A complete link is taken over in lower case, and a partial one is appended to the default
    // site. Without a link the product family decides, then a general page. Another company's
    // product gets the website cut down to its host, or nothing if there is none.
    for (auto const& [elements, link] : std::initializer_list<std::pair<char const*, char const*>>{
             {"<ShopLink>https://Shop.example/A</ShopLink>", "https://shop.example/a"},
             {"<ShopLink>Drums/</ShopLink>", "http://www.velmora.example/drums/"},
             {"<ProductFamily><Name>Kits</Name></ProductFamily>", "http://www.velmora.example/kitspricing"},
             {"", "http://www.velmora.example/products"},
             {"<Company>Other</Company><Website>https://other.example/a/b</Website>", "https://other.example"},
             {"<Company>Other</Company>", ""},
         }) {
        EXPECT_EQ(make(content(1, "A").with(elements)).getShopLink(), link);
    }
}

TEST_F(ProductTest, IsRelevantByItsInstalledVersionAndTheHostsVersion)
{
    auto const library = content(1, "Drums").with(R"(
        <Relevance maxVersion='1.9'><Application>7</Application></Relevance>
        <Relevance minVersion='2'><Application maxVersion='4.9'>2</Application>
            <Application minVersion='6' halvexContent='true'>2</Application></Relevance>)");
    installContent(library, "2.0");
    auto const& found = scan(library);

    // The 99 must vanish, so the list is replaced, not extended. Version 2.0 lies outside the
    // window ending at 1.9, which rules out host 7. Host 2 appears twice because both of its
    // entries are reported, whatever their host versions.
    std::vector<unsigned int> hosts{99};
    EXPECT_TRUE(found.getRelevances(hosts));
    EXPECT_THAT(hosts, ElementsAre(2, 2));
    EXPECT_FALSE(found.isRelevant(7, {}));

    // Host version 4 falls into the entry up to 4.9, which has no Halvex content. Version 5 lies
    // in the gap before 6: not relevant itself, but the entry from 6 on counts for later versions.
    // Version 6 satisfies all three.
    for (auto const& [host, relevant, halvex, halvexFromThen] :
         {std::tuple{"4"_v, true, false, false}, {"5"_v, false, false, true}, {"6"_v, true, true, true}}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(found.isRelevant(2, host), relevant);
        EXPECT_EQ(found.hasHalvexContent(2, host), halvex);
        EXPECT_EQ(found.hasHalvexContentForVersionsFrom(2, host), halvexFromThen);
    }
}

TEST_F(ProductTest, UsesDomainsAndFoldersOfItsOwnOnlyInUnitTestMode)
{
    auto const synth = plugin(1, "Synth");
    ASSERT_TRUE(qv::platform::PreferenceDomain("com.fy3-unittests.sub.Synth", PreferenceScope::AllUsers)
                    .setValue("InstallDir", "System:A:"s));
    writeBundle(root / "Synth.vst3", "4.0");

    for (bool const mode : {false, true}) {
        // The flag is set before the Product is made, the sub key before the scan, and the
        // redirection comes last. With the flag off, neither the domain nor the redirected folder
        // has an effect, so the version stays null.
        EngineCfg::s_bUnitTestsMode = mode;
        auto& made = make(synth);
        made.setRegistrySubKey("sub");
        made.scanProductInstallation();
        made.redirectInstallDir(colonFolder(root.path()));
        EXPECT_EQ(made.isReallyInstalled(false), mode);
        EXPECT_EQ(made.getInstalledVersion(PA::eTargetVST3), mode ? "4.0"_v : ""_v);
    }
}

} // namespace
} // namespace QV::FY3
