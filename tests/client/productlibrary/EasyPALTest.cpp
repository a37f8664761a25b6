#include "libs/commons/CatalogueConstants.h"
#include "libs/qvlibs/gp/files/FileName.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/products/library/ScanClient.h"
#include "tests/support/products/library/TestArtifact.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <thread>

namespace qv::cloud::client {
namespace {

using namespace QV::PA;
using namespace test;
using namespace testing;
using commons::UPID;
using commons::VersionNumber;

class Facade : public Test
{
protected:
    /// The answer of a question that has to succeed.
    template <typename Value, typename... Parameters, typename... Arguments>
    Value answer(eError (IEasyPAL::*question)(UPID const&, Parameters...) const, TestProduct const& product,
                 Arguments... arguments)
    {
        Value value{};
        EXPECT_EQ((pal.*question)(product.upid, arguments..., value), ERROR_NO_ERROR) << product.name;
        return value;
    }

    std::string versionOf(TestProduct const& product)
    {
        return toString(answer<VersionNumber>(&IEasyPAL::getInstalledVersion, product, eTargetHighestVersion), 3);
    }

    std::vector<UPID> installed()
    {
        std::vector<UPID> upids;
        EXPECT_EQ(pal.getRelevantProducts(upids), ERROR_NO_ERROR);
        return upids;
    }

    static std::vector<std::string> titlesOf(std::vector<HUpdateInfo> const& downloads)
    {
        std::vector<std::string> titles;
        for (auto const& download : downloads) {
            EXPECT_EQ(download.getTitle(titles.emplace_back()), ERROR_NO_ERROR);
        }
        return titles;
    }

    TemporaryRoot root;
    ProductLibrary library;
    IEasyPAL& pal = library.easyPal();

    TestProduct const synth =
        application(1, "Synth").with("<InternalName>Synth 2</InternalName>").withRegKey("SynthKey");
    TestProduct const drums = content(2, "Drums").relevantFor(2).with("<Website>drums.example</Website>");
    TestProduct const keys = content(3, "Keys").relevantFor(3).with("<Vendor>Partner</Vendor>");
    std::string text;
};

TEST_F(Facade, StartsWithoutAnyProductInformation)
{
    library.scan();
    EXPECT_THAT(installed(), IsEmpty());
    EXPECT_FALSE(pal.isKnownProduct(synth.upid));
    EXPECT_FALSE(pal.isKnownProduct(synth.snpid));
    EXPECT_THAT(library.takeLog(), IsEmpty());
}

TEST_F(Facade, AnswersWithTheNamesFoldersAndVersionsOfInstalledProducts)
{
    writeProductHints({synth, drums, keys});
    auto const synthFolder = installApplication(synth, "2.1.0");
    auto const drumsFolder = installContent(drums, "1.4.0");
    library.scan();

    std::vector upids{keys.upid};
    EXPECT_EQ(pal.getRelevantProducts(upids), ERROR_NO_ERROR);
    EXPECT_THAT(upids, ElementsAre(keys.upid, drums.upid, synth.upid));

    EXPECT_EQ(answer<std::string>(&IEasyPAL::getProductName, synth), "Synth");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getInternalName, synth), "Synth 2");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getRegistryKey, synth), "SynthKey");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getBinaryName, synth, eTargetStandalone), "Synth.app");
    EXPECT_EQ(answer<eProductType>(&IEasyPAL::getProductType, synth), eProductTypeApplication);
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getInstallDir, synth, eTargetStandalone), colonFolder(synthFolder));
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getContentDir, drums), colonFolder(drumsFolder));
    EXPECT_EQ(versionOf(synth), "2.1.0");
    EXPECT_EQ(versionOf(drums), "1.4.0");

    UPID upid;
    EXPECT_EQ(pal.getUPID(keys.snpid, upid), ERROR_NO_ERROR);
    EXPECT_EQ(upid, keys.upid);
    EXPECT_EQ(answer<SNPID>(&IEasyPAL::getSNPID, keys), keys.snpid);
    EXPECT_EQ(pal.getDisplayName(keys.snpid, text), ERROR_NO_ERROR);
    EXPECT_EQ(text, "Keys");
}

TEST_F(Facade, SeesAnInstallationMadeMeanwhileAfterScanningThatProduct)
{
    writeProductHints({synth, drums, keys});
    installApplication(synth, "2.1.0");
    library.scan();
    EXPECT_EQ(versionOf(drums), "0.0.0");

    installApplication(synth, "2.2.0");
    installContent(drums, "1.0.0");
    installContent(keys, "1.0.0");
    library.scan(drums.upid);
    library.scan(synth.upid);

    EXPECT_EQ(versionOf(drums), "1.0.0");
    EXPECT_EQ(versionOf(synth), "2.2.0");
    EXPECT_THAT(installed(), ElementsAre(drums.upid, synth.upid));
}

TEST_F(Facade, OffersTheDownloadsThatApplyWithTheirMetalinks)
{
    writeProductHints({synth, drums, keys});
    installApplication(synth, "2.1.0");
    installContent(drums, "1.4.0");
    library.scan();
    TestArtifact const update(1, synth, "update_type", "2.2.0");
    ASSERT_EQ(pal.parseAndAddDownloadMetadata(downloadMetadata(
                  {update, {2, drums, "update_type", "1.4.0"}, {3, keys, "new_product_type", "1.0.0"}})),
              ERROR_NO_ERROR);

    std::vector<HUpdateInfo> downloads;
    EXPECT_EQ(pal.getAvailableDownloads(eDownloadTypeUpdate, downloads), ERROR_NO_ERROR);
    EXPECT_EQ(pal.getAvailableDownloads(eDownloadTypeAll, downloads), ERROR_NO_ERROR);
    ASSERT_THAT(titlesOf(downloads), ElementsAre("Synth 2.2.0", "Keys 1.0.0", "Synth 2.2.0"));

    commons::DownloadID id;
    std::vector<std::string> files{"stale"};
    downloads[0].getID(id);
    downloads[0].getFiles(files);
    downloads[0].getReleaseDate(text);
    EXPECT_THAT(files, ElementsAre("Installer.dmg"));
    EXPECT_EQ(text, "2019-05-17");
    EXPECT_EQ(pal.getMetalinkUrl(id, text), ERROR_NO_ERROR);
    EXPECT_EQ(text, update.url);

    downloads.clear();
    EXPECT_EQ(pal.getAvailableDownloads(eDownloadTypeUpdate,
                                        {{drums.upid, {1, 0}}, {drums.upid, {9}}, {testUPID(99), {1}}}, downloads),
              ERROR_NO_ERROR);
    EXPECT_THAT(titlesOf(downloads), ElementsAre("Drums 1.4.0"));
}

TEST_F(Facade, ExpandsABundleWithoutItsPlayersAndWithoutRepeats)
{
    auto player = application(4, "Player");
    player.upid = commons::s_alwaysOwnedPlayerUpid;
    auto collection = bundle(5, "Collection", {synth, drums, keys, player});
    collection.upid = commons::s_bundlePlayers.front().bundle;
    writeProductHints({synth, drums, keys, player, collection});
    library.scan();

    std::vector<UPID> upids;
    for (auto const& upid : {drums.upid, drums.upid, collection.upid}) {
        EXPECT_EQ(pal.expandProductBundle(upid, upids), ERROR_NO_ERROR);
    }
    EXPECT_EQ(pal.expandProductBundle(testUPID(99), upids), ERROR_PRODUCT_NOT_FOUND);

    EXPECT_THAT(upids, ElementsAre(drums.upid, synth.upid, keys.upid));
    EXPECT_THAT(library.takeLog(),
                ElementsAre("Expanding bundle for upid " + toString(collection.upid),
                            "  Removing players from bundle. Number of bundle members: 4",
                            "  Removed players from bundle. Number of bundle members: 3",
                            "PAL getProduct error for upid " + toString(testUPID(99)) + ": ERROR_PRODUCT_NOT_FOUND"));
    EXPECT_THAT(pal.playersInBundle(collection.upid), ElementsAre(player.upid));
    EXPECT_THAT(pal.playersInBundle(synth.upid), IsEmpty());
}

TEST_F(Facade, DescribesWhoMakesAndPlaysAProduct)
{
    auto const pads = content(4, "Pads").relevantFor(1).with(
        "<ProductSpecific><Voices type='Number'>64</Voices><Mood>warm</Mood></ProductSpecific>");
    writeProductHints({synth, drums, keys, pads});
    library.scan();

    EXPECT_THAT(answer<ProductInfo>(&IEasyPAL::getProductInfo, drums),
                FieldsAre(drums.upid, "Drums", "Velmora GmbH", "Velmora GmbH", "drums.example", "Tessaro"));
    EXPECT_THAT(answer<ProductInfo>(&IEasyPAL::getProductInfo, keys),
                FieldsAre(keys.upid, "Keys", "Velmora GmbH", "Partner", "", ""));
    EXPECT_EQ(answer<ProductInfo>(&IEasyPAL::getProductInfo, pads).poweredBy, "");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::poweredBy, pads), "Lumbra");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::poweredBy, synth), "");
    EXPECT_EQ(pal.poweredBy(keys.upid, text), ERROR_UNKNOWN);

    bool oem = false;
    EXPECT_EQ(pal.isOemProduct(keys.upid, oem), ERROR_NO_ERROR);
    EXPECT_TRUE(oem);
    EXPECT_FALSE(pal.isOemProduct("", "Velmora GmbH"));
    EXPECT_FALSE(pal.isOemProduct("Velmora GmbH", "Partner"));
    EXPECT_TRUE(pal.isOemProduct("", "Velmora"));

    ProductSpecificValues values{{"Mood", "cold"}};
    EXPECT_EQ(pal.getProductSpecificValues(pads.upid, values), ERROR_NO_ERROR);
    EXPECT_EQ(values, (ProductSpecificValues{{"Mood", "warm"}, {"Voices", 64}}));
    EXPECT_THAT(library.takeLog(), IsEmpty());
}

TEST_F(Facade, MovesAndAddsProductsSoThatTheNextScanAgrees)
{
    writeProductHints({synth, drums, keys});
    rename(installApplication(synth, "2.1.0"), root / "Moved synth");
    installContent(drums, "1.4.0");
    create_directories(root / "Moved drums");
    auto const libraryFile =
        QV::GP::FileName(writeContainer(root / "Keys/Keys.qvcnt", productHints({keys}), "3.0.0")).getFull();
    library.scan();

    EXPECT_EQ(pal.setInstallDir(synth.upid, eTargetStandalone, root / "Moved synth"), ERROR_NO_ERROR);
    EXPECT_EQ(pal.setContentDir(drums.upid, root / "Moved drums"), ERROR_NO_ERROR);
    auto validity = eLocationInvalid;
    EXPECT_EQ(pal.checkProductLocation(drums.upid, libraryFile, validity), ERROR_NO_ERROR);
    EXPECT_EQ(validity, eLocationWrongProduct);
    EXPECT_EQ(pal.checkProductLocation(keys.snpid, libraryFile, validity), ERROR_NO_ERROR);
    EXPECT_EQ(validity, eLocationValid);
    EXPECT_EQ(pal.addProduct(keys.snpid, libraryFile), ERROR_NO_ERROR);
    EXPECT_THAT(installed(), Contains(keys.upid));

    library.scan();
    EXPECT_EQ(versionOf(synth), "2.1.0");
    EXPECT_EQ(versionOf(keys), "3.0.0");
    EXPECT_EQ(answer<std::string>(&IEasyPAL::getContentDir, drums), colonFolder(root / "Moved drums"));
}

TEST_F(Facade, LogsEachFailureInOneLine)
{
    writeProductHints({synth, drums});
    installApplication(synth, "2.1.0");
    library.scan();

    EXPECT_EQ(pal.getCompany(SNPID(0xabc), text), ERROR_UNKNOWN);
    EXPECT_EQ(pal.setInstallDir(synth.upid, eTargetAU, root.path()), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(pal.setContentDir(drums.upid, root.path()), ERROR_PRODUCT_NOT_FOUND);
    EXPECT_EQ(pal.addProduct(drums.snpid, "System:Nowhere.qvcnt"), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(pal.getMetalinkUrl({}, text), ERROR_INVALID_ARGUMENT);

    EXPECT_THAT(library.takeLog(),
                ElementsAre("PAL getProduct error for snpid abc: ERROR_UNKNOWN",
                            "PAL setInstalledDir error for upid " + toString(synth.upid) + ": ERROR_INVALID_ARGUMENT",
                            "PAL setContentDir error for upid " + toString(drums.upid) + ": ERROR_PRODUCT_NOT_FOUND",
                            "PAL addProduct error for snpid 002: ERROR_INVALID_ARGUMENT",
                            "PAL getMetalinkUrl error: ERROR_INVALID_ARGUMENT"));
}

TEST_F(Facade, AnswersSeveralThreadsDuringRepeatedScans)
{
    constexpr int numRounds = 8;
    auto const collection = bundle(4, "Collection", {synth, drums, keys});
    writeProductHints({synth, drums, keys, collection});
    installApplication(synth, "2.1.0");
    installContent(drums, "1.4.0");
    registerProduct(collection);
    auto const libraryFile =
        QV::GP::FileName(writeContainer(root / "Keys/Keys.qvcnt", productHints({keys}), "3.0.0")).getFull();
    auto const metadata = downloadMetadata({{1, synth, "update_type", "2.2.0"}});
    library.scan();

    std::vector<std::function<void()>> const questions{
        [&] { EXPECT_EQ(versionOf(synth), "2.1.0"); },
        [&] { EXPECT_EQ(answer<ProductInfo>(&IEasyPAL::getProductInfo, drums).poweredBy, "Tessaro"); },
        [&] { EXPECT_THAT(answer<std::vector<UPID>>(&IEasyPAL::expandProductBundle, collection), SizeIs(3)); },
        [&] { EXPECT_EQ(pal.addProduct(keys.snpid, libraryFile), ERROR_NO_ERROR); },
        [&] {
            std::vector<HUpdateInfo> downloads;
            EXPECT_EQ(pal.parseAndAddDownloadMetadata(metadata), ERROR_NO_ERROR);
            EXPECT_EQ(pal.getAvailableDownloads(eDownloadTypeAll, downloads), ERROR_NO_ERROR);
            EXPECT_EQ(pal.getAvailableDownloads(eDownloadTypeAll, {{synth.upid, {1}}}, downloads), ERROR_NO_ERROR);
            EXPECT_THAT(titlesOf(downloads), ElementsAre("Synth 2.2.0", "Synth 2.2.0"));
        },
    };
    std::vector<std::jthread> threads;
    for (auto const& question : questions) {
        for (int copy = 0; copy < 2; ++copy) {
            threads.emplace_back([&question](std::stop_token const& stop) {
                do {
                    question();
                } while (!stop.stop_requested());
            });
        }
    }

    // A passing question never fails a start.
    for (int round = 0; round < numRounds; ++round) {
        EXPECT_NO_THROW(library.scan());
        ScanClient client;
        ASSERT_EQ(library.pal().startProductScan(&client, SNPID(), eAfterScanResourceScan), ERROR_NO_ERROR);
        EXPECT_EQ(client.awaitResult(), ERROR_NO_ERROR);
    }
}

} // namespace
} // namespace qv::cloud::client
