#include "productdb/database/products/ProductDB.h"

#include "libs/commons/CatalogueConstants.h"
#include "libs/qvlibs/gp/storage/MemoryStream.h"
#include "libs/qvlibs/gp/text/Base64.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "tests/productdb/database/ParsedElement.h"
#include "tests/support/Files.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/enginelog/EngineLog.h"
#include "tests/support/products/Installations.h"

#include <gmock/gmock.h>

namespace QV::FY3 {
namespace {

using namespace qv::test;
using namespace std::string_literals;
using GP::FileName;
using PA::SNPID;
using qv::commons::UPID;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class ProductDBTest : public testing::Test
{
protected:
    void know(std::vector<TestProduct> const& products)
    {
        ASSERT_TRUE(infos->readProductInfo(FileName(writeProductHints(products, root / "Catalogue.xml")),
                                           ProductInfoDB::eReadModeFull));
    }

    void scan(std::vector<TestProduct> const& products)
    {
        know(products);
        db.reset();
        db.scanInstalledProducts();
    }

    void installAndScan(std::vector<TestProduct> const& libraries)
    {
        for (auto const& library : libraries) {
            installContent(library, "1.0");
        }
        scan(libraries);
    }

    Product& get(TestProduct const& described)
    {
        auto* const found = db.getProduct(described.upid);
        return found ? *found : throw std::out_of_range(described.name + " is not in the database");
    }

    std::vector<std::string> installedNames() const
    {
        std::vector<Product const*> products;
        db.getInstalledProducts(products);
        std::vector<std::string> names;
        for (auto const* installed : products) {
            names.push_back(installed->getDisplayName());
        }
        return names;
    }

    std::vector<UPID> relevantProducts(unsigned int hostId, bool includeSuperseded = true) const
    {
        std::vector<UPID> upids{testUPID(999)};
        db.getRelevantProducts(hostId, {}, upids, includeSuperseded);
        return upids;
    }

    FileName container(TestProduct const& library)
    {
        return FileName(writeContainer(root / "Kits" / "Library.qvcnt", productHints({library}), "2.1.0"));
    }

    RootWithTemporaryFolder root;
    std::vector<FileName> scannedContainers;
    std::vector<std::string> picturesAskedFor;
    std::shared_ptr<ProductInfoDB> infos = std::make_shared<ProductInfoDB>();
    std::shared_ptr<EngineDB> engineDB = std::make_shared<EngineDB>(FileName(root / "pal.db"));
    ProductDB db{infos, engineDB, services()};

private:
    ProductDB::tServices services()
    {
        auto const loadPicture = [this](UIA::Picture& picture, std::string const& name) {
            picturesAskedFor.push_back(name);
            auto const png = makePNG(9);
            GP::MemoryStream stream(png.data(), png.size());
            return name == "from client" && picture.readPNG(stream);
        };
        return {directPreferences(), [this](FileName const& file) { scannedContainers.push_back(file); }, loadPicture};
    }
};

TEST_F(ProductDBTest, AFullScanFindsAnApplicationAPluginALibraryAndTheirBundle)
{
    auto const app = application(1, "Synth");
    auto const effect = plugin(2, "Reverb");
    auto const library = content(3, "Drums");
    auto const absent = content(4, "Absent");
    auto const box = bundle(5, "Box", {app, library, absent});
    auto const appFolder = installApplication(app, "1.1.0");
    auto const effectFolder = installPlugin(effect, PA::eTargetAU, "2.2.0");
    auto const libraryFolder = installContent(library, "3.3.0");
    registerProduct(box);
    know({app, effect, library, absent, box});

    std::vector<std::string> progress;
    db.scanInstalledProducts([&](std::string const& name, auto data) {
        progress.push_back(fmt::format("{} {}/{}", name, data->current, data->total));
    });

    EXPECT_THAT(progress, ElementsAre("Absent 0/5", "Box 1/5", "Drums 2/5", "Reverb 3/5", "Synth 4/5"));
    EXPECT_THAT(installedNames(), ElementsAre("Synth", "Reverb", "Drums", "Box"));
    EXPECT_EQ(get(app).getInstallDir(PA::eTargetStandalone), colonFolder(appFolder));
    EXPECT_EQ(get(app).getInstalledVersion(PA::eTargetStandalone), "1.1"_v);
    EXPECT_EQ(get(effect).getInstallDir(PA::eTargetAU), colonFolder(effectFolder));
    EXPECT_EQ(get(effect).getInstalledVersion(PA::eTargetHighestVersion), "2.2"_v);
    EXPECT_EQ(get(library).getContentDir(), colonFolder(libraryFolder));
    EXPECT_EQ(get(library).getInstalledVersion(PA::eTargetHighestVersion), "3.3"_v);
    EXPECT_EQ(get(library).getBundleParent(), &get(box));
    EXPECT_EQ(get(effect).getBundleParent(), nullptr);
    EXPECT_EQ(db.getProduct(absent.upid), nullptr);
    EXPECT_THAT(db.getRegKeys(), ElementsAre("Box", "Drums", "Reverb", "Synth"));
}

TEST_F(ProductDBTest, AMemberEndsUpInTheLargestBundleAndEmptyBundlesGoUnlessTheyAreLegacy)
{
    auto const shared = content(1, "Shared");
    auto const own = content(2, "Own");
    auto const large = bundle(3, "A large", {shared}).with("<BundleValue>2</BundleValue>");
    auto const small = bundle(4, "B small", {shared}).with("<BundleValue>1</BundleValue>");
    auto const twin = bundle(5, "B small", {own}).with("<BundleValue>1</BundleValue>").withRegKey("Twin");
    auto const legacy = bundle(6, "Ulvarra 3", {content(9, "Unknown")});
    for (auto const& box : {large, small, twin, legacy}) {
        registerProduct(box);
    }
    installContent(shared, "1");
    installContent(own, "1");
    scan({shared, own, large, small, twin, legacy});

    EXPECT_THAT(installedNames(), ElementsAre("Shared", "Own", "A large", "B small", "Ulvarra 3"));
    EXPECT_EQ(get(shared).getBundleParent(), &get(large));
    EXPECT_EQ(get(own).getBundleParent(), &get(twin));
    EXPECT_EQ(db.getProduct(small.upid), nullptr);
}

TEST_F(ProductDBTest, KeepsAnIntegratedEngineOnlyBesideAHostApplication)
{
    auto const engine = application(1, "Engine").with("<HostMode>engine</HostMode>");
    auto const host = application(2, "Host").with("<HostMode>host</HostMode>");
    registerProduct(engine);
    scan({engine, host});
    EXPECT_EQ(db.getProduct(engine.upid), nullptr);

    installApplication(host, "1.0");
    scan({engine, host});
    EXPECT_EQ(get(engine).getInstallationState(), Product::eDetectedWithHost);
    EXPECT_THAT(installedNames(), ElementsAre("Host"));
}

TEST_F(ProductDBTest, MarksWhatAnInstalledProductSupersedes)
{
    auto const old = content(1, "Old");
    auto const recent = content(2, "Recent");
    auto const successor =
        content(3, "Successor")
            .superseding(old)
            .with("<Supersession minVersion='2'><UPID>" + toString(recent.upid) + "</UPID></Supersession>");
    EngineLog const log(eLogInfo);
    installAndScan({old, recent, successor});

    EXPECT_THAT(relevantProducts(11, false), ElementsAre(recent.upid, successor.upid));
    EXPECT_EQ(db.getNumInstalledProducts(false), 2U);
    EXPECT_EQ(db.getNumInstalledProducts(true), 3U);
    EXPECT_THAT(
        log.messages(),
        Contains(fmt::format(
            "Found supersession: installed product 'Old' (version = 1.0.0.0, UPID = {}) is superseded by installed product 'Successor' (version = 1.0.0.0, UPID = {})",
            toString(old.upid), toString(successor.upid))));
}

TEST_F(ProductDBTest, LeavesNoLinkToARemovedProduct)
{
    auto const member = content(1, "Member");
    auto const other = content(2, "Other").superseding(member);
    auto const box = bundle(3, "Box", {member, other});
    installAndScan({member, other, box});

    EXPECT_EQ(db.removeProduct(member.snpid), PA::ERROR_NO_ERROR);
    EXPECT_EQ(get(box).getNumInstalledBundleMembers(), 1U);
    EngineLog const log(eLogInfo);
    get(other).processSupersessions();
    EXPECT_THAT(log.messages(), IsEmpty());

    EXPECT_EQ(db.removeProduct(box.snpid), PA::ERROR_NO_ERROR);
    EXPECT_EQ(get(other).getBundleParent(), nullptr);
    EXPECT_EQ(db.removeProduct(box.snpid), PA::ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(db.removeProduct(SNPID()), PA::ERROR_INVALID_ARGUMENT);
}

TEST_F(ProductDBTest, SettlesNameConflictsAndListsProductsUnderTheirNewNames)
{
    auto const named = [](unsigned int number, std::string const& name, std::string const& internal, int value) {
        return content(number, name)
            .withRegKey(std::to_string(number))
            .with(fmt::format("<InternalName>{}</InternalName><Value>{}</Value>", internal, value));
    };
    installAndScan({named(1, "Kit", "Z small", 1), named(2, "Kit", "Large", 2), named(3, "Kit", "A equal", 2),
                    named(4, "Pad", "Pad", 0), named(5, "Pad", "Pad", 1), named(6, "Pad", "B pad", 9)});

    EXPECT_THAT(installedNames(), ElementsAre("Z small", "Kit", "A equal", "Pad", "Pad", "B pad"));
    EXPECT_THAT(relevantProducts(11),
                ElementsAre(testUPID(3), testUPID(6), testUPID(2), testUPID(4), testUPID(5), testUPID(1)));
    EXPECT_EQ(db.findProductByInternalName("Large"), db.getProduct(testUPID(2)));
}

TEST_F(ProductDBTest, ComparesInstallationsWithTheRecordedOnes)
{
    engineDB->addOrUpdateProduct(testUPID(2), "0.9"_v);
    engineDB->addOrUpdateProduct(testUPID(3), "1.0"_v);
    installAndScan({content(1, "New"), content(2, "Updated"), content(3, "Same")});

    EXPECT_EQ(db.getProduct(testUPID(1))->getInstallationChange(), Product::eNewInstallation);
    EXPECT_EQ(db.getProduct(testUPID(2))->getInstallationChange(), Product::eUpdated);
    EXPECT_EQ(db.getProduct(testUPID(3))->getInstallationChange(), Product::eAlreadyInstalled);
}

TEST_F(ProductDBTest, GivesAHostsFactoryLibraryACompanionWithoutPilingUpRecords)
{
    auto const host =
        application(2, "Sampler")
            .asHost(2)
            .with("<FactoryLibrary minVersion='2'><UPID>" + toString(testUPID(1))
                  + R"(</UPID><Name>Factory</Name><Directory>\Sounds\Factory</Directory></FactoryLibrary>)");
    installApplication(host, "6.0");
    auto const folder = installContent(host, "2.5");
    scan({host});
    auto const records = infos->getNumAllocatedRecords();
    scan({host});

    auto const* library = db.getProduct(testUPID(1));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getInstallationState(), Product::eFactoryLibrary);
    EXPECT_EQ(library->getContentDir(), colonFolder(folder / "Sounds" / "Factory"));
    EXPECT_EQ(library->getInstallDir(PA::eTargetStandalone), colonFolder(folder));
    EXPECT_EQ(library->getInstalledVersion(PA::eTargetStandalone), "2.5"_v);
    EXPECT_EQ(library->getInfo().getParentUPID(), host.upid);
    EXPECT_EQ(db.findDetectedProduct(host.snpid), &get(host));
    EXPECT_THAT(relevantProducts(5), ElementsAre(testUPID(1)));
    EXPECT_THAT(relevantProducts(11), ElementsAre(host.upid));
    EXPECT_EQ(infos->getNumAllocatedRecords(), records);
}

TEST_F(ProductDBTest, AFactoryLibraryInTheRegistryModeNeedsItsPreferenceValue)
{
    auto const host = application(1, "Sampler")
                          .asHost(2)
                          .with("<FactoryLibrary><Name>Factory</Name><Directory mode='registry'>LibDir</Directory>"
                                "<Relevance><Application>7</Application></Relevance></FactoryLibrary>");
    installApplication(host, "6.0");
    installContent(host, "1.0");
    scan({host});
    EXPECT_THAT(installedNames(), ElementsAre("Sampler"));

    setPreference(host, "LibDir", "System:Factory"s);
    scan({host});
    ASSERT_THAT(relevantProducts(7), testing::SizeIs(1));
    EXPECT_EQ(db.getProduct(relevantProducts(7).front())->getContentDir(), "System:Factory:");
    EXPECT_THAT(relevantProducts(5), IsEmpty());
}

TEST_F(ProductDBTest, ASingleScanFindsANewInstallationWithItsInformationAndRescansInPlace)
{
    auto const app = application(1, "Synth");
    db.scanForInstalledProduct(app.upid);
    EXPECT_THAT(installedNames(), IsEmpty());

    writeProductHints({app}, sharedInfoFolder() / "Synth.xml");
    installApplication(app, "1.0");
    db.scanForInstalledProduct(app.upid);
    auto const* found = &get(app);

    installApplication(app, "1.1");
    db.scanForInstalledProduct(app.snpid);
    EXPECT_EQ(&get(app), found);
    EXPECT_EQ(found->getInstalledVersion(PA::eTargetStandalone), "1.1"_v);
}

TEST_F(ProductDBTest, FollowsRecordsThatChangeUnderItsProducts)
{
    auto const library = content(1, "Drums");
    installAndScan({library.withoutUPID(), content(2, "Marimba")});
    auto const* found = db.findDetectedProduct(library.snpid);

    know({library.withAttributes("version='2'").with("<Name>Zither</Name><SNPID>009</SNPID>")});
    EXPECT_EQ(db.getProduct(library.upid), found);
    EXPECT_EQ(db.findDetectedProduct(SNPID(9)), found);
    EXPECT_EQ(db.findDetectedProduct(library.snpid), nullptr);
    EXPECT_THAT(relevantProducts(11), ElementsAre(testUPID(2), library.upid));
}

TEST_F(ProductDBTest, MakesProductsOnRequestUntilTheNextFullScan)
{
    auto const member = content(1, "Member");
    auto const box = bundle(2, "Box", {member});
    auto const other = content(3, "Other");
    scan({member, box, other});

    EXPECT_EQ(db.createProduct(box.snpid), nullptr);
    EXPECT_EQ(db.createProductIfNonExistent(member.upid), PA::ERROR_NO_ERROR);
    EXPECT_EQ(db.createProduct(member.snpid), &get(member));
    EXPECT_EQ(db.createProduct(box.snpid)->getInstallationState(), Product::eCreated);
    EXPECT_EQ(db.findOrCreateProduct(other.snpid), db.findOrCreateProduct(other.upid));
    EXPECT_EQ(get(other).getInstallationState(), Product::eNotInstalled);
    EXPECT_THAT(installedNames(), IsEmpty());

    EXPECT_EQ(db.createProduct(SNPID(9)), nullptr);
    EXPECT_EQ(db.findOrCreateProduct(testUPID(9)), nullptr);
    EXPECT_EQ(db.createProductIfNonExistent(testUPID(9)), PA::ERROR_PRODUCT_NOT_FOUND);

    db.scanInstalledProducts();
    EXPECT_EQ(db.getProduct(other.upid), nullptr);
}

TEST_F(ProductDBTest, HandsOutTheStoredProductWhenAnotherOfItsUPIDIsMade)
{
    auto const library = content(1, "Factory in the catalogue");
    auto const host =
        application(2, "Sampler")
            .asHost(2)
            .with("<FactoryLibrary><UPID>" + toString(library.upid) + "</UPID><Name>Factory</Name></FactoryLibrary>");
    installApplication(host, "1.0");
    installContent(host, "1.0");
    scan({library, host});

    EXPECT_EQ(db.createProduct(library.snpid), &get(library));
    EXPECT_EQ(db.findOrCreateProduct(library.snpid), &get(library));
    EXPECT_EQ(get(library).getInstallationState(), Product::eFactoryLibrary);
}

TEST_F(ProductDBTest, AddsALibraryFromItsContainerInPlaceOfTheOldOneEvenWithoutAnSNPID)
{
    auto library = content(1, "Drums");
    library.snpid = {};
    installAndScan({library});
    auto const file = container(library);

    Product* added = nullptr;
    ASSERT_EQ(db.addProduct({}, file, added), PA::ERROR_NO_ERROR);
    EXPECT_EQ(added, &get(library));
    EXPECT_THAT(installedNames(), ElementsAre("Drums"));
    EXPECT_EQ(added->getContentDir(), colonFolder(root / "Kits"));
    EXPECT_EQ(added->getContentVersion(), "2.1"_v);
    EXPECT_THAT(scannedContainers, ElementsAre(file));
}

TEST_F(ProductDBTest, AddsALegacyLibraryInVersionOne)
{
    know({content(1, "Drums")});
    Product* added = nullptr;
    ASSERT_EQ(db.addProduct(SNPID(1), FileName(writeFile(root / "Drums_info.wqx", "")), added), PA::ERROR_NO_ERROR);
    EXPECT_EQ(added->getContentVersion(), "1.0"_v);
    EXPECT_THAT(scannedContainers, IsEmpty());
}

TEST_F(ProductDBTest, KeepsTheOldProductWhenAddingFails)
{
    auto const library = content(1, "Drums");
    installAndScan({library});
    auto const* old = &get(library);

    Product* added = nullptr;
    EXPECT_EQ(db.addProduct(SNPID(2), container(library), added), PA::ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(db.addProduct({}, FileName(root / "Kits"), added), PA::ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(db.addProduct({}, container(library.withRegKey("a/b").withAttributes("version='2'")), added),
              PA::ERROR_OPERATION_FAILED);
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(&get(library), old);
}

TEST_F(ProductDBTest, TellsWhoseLibraryAFileIs)
{
    auto const file = container(content(1, "Drums"));
    EXPECT_EQ(db.checkProductLocation(SNPID(1), file), PA::eLocationValid);
    EXPECT_EQ(db.checkProductLocation(SNPID(), file), PA::eLocationValid);
    EXPECT_EQ(db.checkProductLocation(testUPID(1), file), PA::eLocationValid);
    EXPECT_EQ(db.checkProductLocation(SNPID(2), file), PA::eLocationWrongProduct);
    EXPECT_EQ(db.checkProductLocation(testUPID(2), file), PA::eLocationWrongProduct);
    EXPECT_EQ(db.checkProductLocation(SNPID(), FileName(root / "Kits")), PA::eLocationInvalid);
    EXPECT_EQ(db.checkProductLocation(testUPID(1), FileName(writeFile(root / "Junk.qvcnt", "junk"))),
              PA::eLocationInvalid);
}

TEST_F(ProductDBTest, FindsHostApplicationsByTheirPluginVersions)
{
    auto const older = application(1, "Host 5").asHost(2);
    auto const newer = application(2, "Host 6").asHost(2);
    auto const standalone = application(3, "Host 7").asHost(2);
    auto const library = content(4, "Drums").with("<Relevance><Application minVersion='6'>2</Application></Relevance>");
    installPlugin(older, PA::eTargetVST64, "5.0");
    installPlugin(newer, PA::eTargetVST3, "6.0");
    installApplication(standalone, "7.0");
    installContent(library, "1.0");
    scan({older, newer, standalone, library});

    std::vector<UPID> hosts;
    db.getInstalledAuthApps(2, "5.0"_v, hosts);
    EXPECT_THAT(hosts, ElementsAre(older.upid, newer.upid));
    EXPECT_EQ(db.getInstalledAuthApp(2, {}), &get(newer));
    EXPECT_EQ(db.getInstalledAuthApp(2, "6.1"_v), nullptr);

    EXPECT_EQ(db.getInstalledAuthAppsForProduct(library.upid, hosts), PA::ERROR_NO_ERROR);
    EXPECT_THAT(hosts, ElementsAre(newer.upid));
    EXPECT_EQ(db.getInstalledAuthAppsForProduct(older.upid, hosts), PA::ERROR_INVALID_ARGUMENT);
    EXPECT_THAT(hosts, IsEmpty());
}

TEST_F(ProductDBTest, NeverOffersTheOldActivationToolInPortavo)
{
    auto tool = content(1, "Mosswick");
    tool.upid = qv::commons::UPID_MOSSWICK;
    installAndScan({tool, content(2, "Drums")});
    EXPECT_THAT(relevantProducts(11), ElementsAre(testUPID(2)));
}

TEST_F(ProductDBTest, SharesPictureFilesAndAsksTheClientForThoseItCannotLoad)
{
    auto const png = makePNG(3);
    for (auto const* file : {"icons/kit 1.5.png", "icons/sub/kit.png"}) {
        writeFile(sharedInfoFolder() / file, std::string(png.begin(), png.end()));
    }
    auto const first = content(1, "A").with("<Icon>kit 1.5</Icon><Header>from client</Header><Logo>sub:kit</Logo>");
    auto const second = content(2, "B").with("<Icon>kit 1.5</Icon><Header>from client</Header>");
    installAndScan({first, second});

    for (auto const& [kind, width] : {std::pair{PA::eImageIcon, 3U}, {PA::eImageHeader, 9U}}) {
        auto const* picture = db.getImage(get(first), kind);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), width);
        EXPECT_EQ(db.getImage(get(second), kind), picture);
    }
    EXPECT_EQ(db.getImage(get(first), PA::eImageLogo), nullptr);
    EXPECT_THAT(picturesAskedFor, ElementsAre("from client", "sub:kit"));
}

TEST_F(ProductDBTest, ContentBorrowsTheIconButNotTheLogoOfItsHostAndDecodesItOnce)
{
    auto const data = "<Data>" + GP::binaryToBase64(makePNG(4)) + "</Data>";
    auto const library = content(1, "Drums").relevantFor(2).with("<Icon><Data>AAAA</Data></Icon>");
    auto const orphan = content(2, "Orphan").relevantFor(7);
    know({application(3, "Host").asHost(2).with("<Icon>" + data + "</Icon><Logo>" + data + "</Logo>")});
    installAndScan({library, orphan});

    auto const* icon = db.getImage(get(library), PA::eImageIcon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), 4U);
    EXPECT_EQ(db.getImage(get(library), PA::eImageIcon), icon);
    EXPECT_EQ(get(library).getImageID(PA::eImageIcon), 0U);
    EXPECT_EQ(db.getImage(get(library), PA::eImageLogo), nullptr);
    EXPECT_EQ(db.getImage(get(orphan), PA::eImageIcon), nullptr);
}

TEST_F(ProductDBTest, ContentShowsTheNewPictureOfItsHostAfterAnUpdateOfTheCatalogue)
{
    auto const embedded = [](unsigned int width) { return "<Data>" + GP::binaryToBase64(makePNG(width)) + "</Data>"; };
    for (auto const width : {6U, 7U}) {
        auto const png = makePNG(width);
        writeFile(sharedInfoFolder() / fmt::format("icons/wide {}.png", width), std::string(png.begin(), png.end()));
    }
    auto const library = content(1, "Drums").relevantFor(2);
    installAndScan({library});

    // Each update replaces the host's record in place, so the record keeps its address.
    struct Update
    {
        std::string icon;
        unsigned int width;
    };
    unsigned int version = 1;
    for (auto const& [icon, width] :
         {Update{embedded(4), 4}, {embedded(5), 5}, {"wide 6", 6}, {"wide 7", 7}, {embedded(4), 4}}) {
        SCOPED_TRACE(width);
        auto const host = application(3, "Host").asHost(2).withAttributes(fmt::format("version='{}'", version++));
        know({host.with("<Icon>" + icon + "</Icon>")});
        auto const* picture = db.getImage(get(library), PA::eImageIcon);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getWidth(), width);
    }
}

} // namespace
} // namespace QV::FY3
