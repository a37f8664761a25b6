/*
 * Questions a scanned engine about a small catalogue of a host, two content libraries and a
 * bundle, and checks the answer together with the error code. The fixture installs or registers
 * all of them but Keys, so that known, detected and installed products can be told apart. Many
 * tests fill an output first and then make a failing call, to see whether the old value is
 * cleared. The later tests add a library from disk and feed download metadata to the update
 * queries, with the engine's error log as a second witness.
 */
#include "libs/qvlibs/gp/files/FileName.h"
#include "tests/productdb/engine/EngineFixture.h"
#include "tests/support/enginelog/EngineLog.h"
#include "tests/support/products/library/TestArtifact.h"

#include <boost/filesystem/operations.hpp>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace qv::test;
using namespace testing;
using qv::commons::UPID;
using namespace std::string_literals;

class EngineQueries : public EngineFixture
{
protected:
    // The ID by which content names its host, not the product number of the host, which is 1.
    static constexpr unsigned int hostId = 2;

    EngineQueries()
    {
        // The products below are initialised before this body runs, although they are declared
        // after it. Files and registrations must be in place before the scan. If an assertion in
        // scan() fails, GoogleTest skips the test body.
        writeProductHints({host, drums, keys, collection});
        installPlugin(host, eTargetVST64, "6.0.0");
        installApplication(host, "6.0.0");
        installContent(drums, "1.0.0");
        registerProduct(collection);
        scan();
    }

    TestProduct const host = application(1, "Host").asHost(hostId).with("<PluginID fx='true'>7</PluginID>");
    TestProduct const drums = content(2, "Drums")
                                  .relevantFor(hostId)
                                  .with("<ProductSpecific><Voices type='Number'>64</Voices></ProductSpecific>");
    TestProduct const keys = content(3, "Keys").with("<Flavour><Name>Keys Lite</Name><SNPID>003</SNPID></Flavour>");
    // Copies drums and keys, so it has to be declared after them. Its third member has no hints of
    // its own and exists only inside this bundle.
    TestProduct const collection = bundle(4, "Collection", {drums, keys, content(5, "Not in the catalogue")});
    UPID const unknown = testUPID(99);

    std::string text;
    std::vector<UPID> upids;
};

TEST_F(EngineQueries, TellInstalledFromDetectedAndKnownProducts)
{
    LockedProduct product;
    EXPECT_EQ(engine.getInstalledProduct(drums.snpid, product, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.getDetectedProduct(keys.upid, product, true), ERROR_PRODUCT_NOT_FOUND);
    // The product held Drums from the call before; a failed query empties it.
    EXPECT_FALSE(product);

    // Keys has hints but no installation. It is not detected until this lookup by SNPID brings it
    // in; afterwards it counts as detected, but still not as installed.
    EXPECT_EQ(engine.getProduct(keys.snpid, product, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.getDetectedProduct(keys.upid, product, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.getInstalledProduct(keys.upid, product, true), ERROR_PRODUCT_NOT_FOUND);

    // The same gap gets a different error by each route: an unknown UPID is not found, an unknown
    // SNPID gives ERROR_UNKNOWN, and creating from it is an invalid argument.
    EXPECT_EQ(engine.getProduct(unknown, product, true), ERROR_PRODUCT_NOT_FOUND);
    EXPECT_EQ(engine.getProduct(SNPID(99), product, true), ERROR_UNKNOWN);
    EXPECT_EQ(engine.createProduct(SNPID(99), product), ERROR_INVALID_ARGUMENT);

    unsigned long count = 0;
    EXPECT_EQ(engine.getNumInstalledProducts(count, true, true), ERROR_NO_ERROR);
    // Host, Drums and the registered Collection. Host counts once, though it is there as a plug-in
    // and as an application, and Keys does not count.
    EXPECT_EQ(count, 3U);
}

TEST_F(EngineQueries, TellAMissingValueFromAMissingProduct)
{
    int number = 0;
    EXPECT_EQ(engine.productGetProductSpecificValue(drums.upid, "Voices", number, true), ERROR_NO_ERROR);
    EXPECT_EQ(number, 64);
    // The product is there and only the value is missing, hence ERROR_DOES_NOT_EXIST and not
    // ERROR_PRODUCT_NOT_FOUND.
    EXPECT_EQ(engine.productGetProductSpecificValue(drums.upid, "Colour", text, true), ERROR_DOES_NOT_EXIST);

    VST3ID vst3;
    unsigned int pluginId = 0;
    EXPECT_EQ(engine.productGetVST3ID(host.upid, vst3, true, true), ERROR_DOES_NOT_EXIST);
    EXPECT_EQ(engine.productGetPluginID(host.upid, pluginId, true, true), ERROR_NO_ERROR);
    EXPECT_EQ(pluginId, 7U);

    // Both start as the opposite of what is expected below, which proves that the failing calls
    // still write their outputs: true for the first, false for the second.
    bool enabled = false;
    bool isBundle = true;
    EXPECT_EQ(engine.productIsWQSEnabled(unknown, enabled, true), ERROR_PRODUCT_NOT_FOUND);
    EXPECT_EQ(engine.productIsBundle(unknown, isBundle, true), ERROR_PRODUCT_NOT_FOUND);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(isBundle);
}

TEST_F(EngineQueries, RelateContentToItsHosts)
{
    EXPECT_TRUE(answer<bool>(&Engine::productIsCompatible, drums.upid, hostId));
    bool result = true;
    // Only content can be compatible with a host, so asking about the host itself is an invalid
    // argument. An unknown host ID, here 3, is reported as a missing product, and the result ends
    // up false.
    EXPECT_EQ(engine.productIsCompatible(host.upid, hostId, result, true), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(engine.productIsCompatible(drums.upid, hostId + 1, result, true), ERROR_PRODUCT_NOT_FOUND);
    EXPECT_FALSE(result);
    EXPECT_EQ(engine.productHasHalvexContent(drums.upid, hostId, {6}, result), ERROR_NO_ERROR);
    EXPECT_TRUE(result);

    EXPECT_EQ(engine.productGetInstalledAuthApps(drums.upid, upids), ERROR_NO_ERROR);
    EXPECT_THAT(upids, ElementsAre(host.upid));
    // The host is installed as 6.0.0. Asking for 7 gives an empty list and still succeeds; asking
    // for 6 finds it, even with the further fields filled in as below.
    EXPECT_EQ(engine.getInstalledAuthApps(hostId, {7}, upids), ERROR_NO_ERROR);
    EXPECT_THAT(upids, IsEmpty());
    EXPECT_EQ(engine.getInstalledAuthApps(hostId, {6, 0, 0, 99, true}, upids), ERROR_NO_ERROR);
    EXPECT_THAT(upids, ElementsAre(host.upid));

    EXPECT_EQ(engine.getAuthAppFileExt(hostId, 0, text, true), ERROR_NO_ERROR);
    EXPECT_EQ(text, "h2");
    EXPECT_EQ(engine.getAuthAppFileExt(hostId + 1, 0, text, true), ERROR_INVALID_ARGUMENT);
    // The extension "h2" from the successful call is cleared by the failing one.
    EXPECT_EQ(text, "");
}

TEST_F(EngineQueries, RelateBundlesToTheirMembers)
{
    // Members are those the catalogue knows, installed or not, so the fifth product is left out.
    // Parts are only the installed ones, which leaves Drums.
    EXPECT_THAT(answer<std::vector<UPID>>(&Engine::productGetBundleMembers, collection.upid),
                ElementsAre(drums.upid, keys.upid));
    EXPECT_THAT(answer<std::vector<UPID>>(&Engine::productGetPartsOfBundle, collection.upid), ElementsAre(drums.upid));
    // A product that is no bundle has no members, and that is a success, whereas asking it for a
    // flavour name below is an error.
    EXPECT_THAT(answer<std::vector<UPID>>(&Engine::productGetBundleMembers, drums.upid), IsEmpty());

    EXPECT_TRUE(answer<bool>(&Engine::productIsPartOfBundle, drums.upid, collection.snpid));
    EXPECT_FALSE(answer<bool>(&Engine::productIsInstalledAsBundleMember, keys.upid));
    EXPECT_EQ(answer<SNPID>(&Engine::productGetBundleParentID, drums.upid), collection.snpid);
    SNPID parent;
    EXPECT_EQ(engine.productGetBundleParentID(host.upid, parent, true), ERROR_INVALID_ARGUMENT);

    // Keys has a flavour in its hints and goes by that name within the bundle. Drums has none and
    // falls back to its product name.
    EXPECT_EQ(answer<std::string>(&Engine::productGetBundleMemberFlavourName, collection.upid, keys.upid), "Keys Lite");
    EXPECT_EQ(answer<std::string>(&Engine::productGetBundleMemberFlavourName, collection.upid, drums.upid), "Drums");
    // Host is no member of the bundle, so it is not found. In the next call the first product is
    // not a bundle at all, which makes the argument invalid.
    EXPECT_EQ(engine.productGetBundleMemberFlavourName(collection.upid, host.upid, text, true),
              ERROR_PRODUCT_NOT_FOUND);
    EXPECT_EQ(engine.productGetBundleMemberFlavourName(drums.upid, host.upid, text, true), ERROR_INVALID_ARGUMENT);
}

TEST_F(EngineQueries, AddALibraryFromItsFileButNotFromItsFolder)
{
    auto const file = writeContainer(root / "Keys/Keys.qvcnt", productHints({keys}), "2.0.0");
    // The folder holds a valid library, yet only the path of the container file itself is
    // accepted.
    EXPECT_EQ(engine.addProducts(colonFolder(root / "Keys"), upids, true), ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(engine.addProducts(GP::FileName(file).getFull(), upids, true), ERROR_NO_ERROR);
    EXPECT_THAT(upids, ElementsAre(keys.upid));
    // Compares the folders on disk rather than the spelling of their paths. The content folder is
    // the one around the container file.
    EXPECT_TRUE(
        equivalent(answer<boost::filesystem::path>(&Engine::productGetContentDirAsPath, keys.upid), root / "Keys"));
}

TEST_F(EngineQueries, MergeTheProductsOfOneDownloadAndDropItsDownloaders)
{
    TestArtifact forKeys(1, keys, "new_product_type", "1.0.0");
    // A file of this type is dropped while reading, so the artifact keeps one file: its size stays
    // at 1000 without these 5 bytes, and it can still be asked for a single link.
    forKeys.moreFiles = R"(,{"url":"stub","filesize":5,"type":"downloader_type"})";
    TestArtifact twoFiles(2, host, "addon_type", "1.0.0");
    twoFiles.moreFiles = R"(,{"url":"more","filesize":5,"type":"zip_type"})";
    ASSERT_EQ(engine.parseAndAddDownloadMetadata(downloadMetadata({forKeys, twoFiles})), ERROR_NO_ERROR);
    // Carries the same artifact number as forKeys, so Drums joins the update that already lists
    // Keys instead of replacing it.
    ASSERT_EQ(engine.parseAndAddDownloadMetadata(downloadMetadata({{1, drums, "new_product_type", "9.0.0"}})),
              ERROR_NO_ERROR);

    EXPECT_EQ(engine.updateGetProducts(forKeys.id, upids), ERROR_NO_ERROR);
    EXPECT_THAT(upids, ElementsAre(drums.upid, keys.upid));
    // With several products, the update answers with the UPID of the first in its list, which is
    // Drums although it was added last.
    EXPECT_EQ(answer<UPID>(&Engine::updateGetUPID, forKeys.id), drums.upid);
    EXPECT_EQ(answer<std::uint64_t>(&Engine::updateGetSize, forKeys.id), 1000U);
    EXPECT_EQ(answer<std::string>(&Engine::updateGetMetalinkUrl, forKeys.id), forKeys.url);
    EXPECT_EQ(answer<UIA::Picture const*>(&Engine::updateGetIcon, forKeys.id), nullptr);

    // The second file has no name in its metadata and is listed as an empty string, so the
    // positions still match the files. With two files there is no single link to return.
    EXPECT_THAT(answer<std::vector<std::string>>(&Engine::updateGetFiles, twoFiles.id),
                ElementsAre("Installer.dmg", ""));
    EXPECT_EQ(engine.updateGetMetalinkUrl(twoFiles.id, text, true), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(engine.updateGetTitle({}, text, true), ERROR_INVALID_ARGUMENT);
}

TEST_F(EngineQueries, RejectMetadataOfTheWrongShapeAndSkipBadArtifacts)
{
    // A wrong outer shape fails the call. In the last row the shape is right and only the entry 1
    // is no artifact: the call succeeds, and the log alone tells of the loss.
    for (auto const& [json, result, message] : std::vector<std::tuple<std::string, eError, std::string>>{
             {"{", ERROR_INVALID_ARGUMENT, "Invalid JSON format in Engine::updateUpdateDB"},
             {"[]", ERROR_INVALID_ARGUMENT, "Invalid server response"},
             {"7", ERROR_INVALID_ARGUMENT, "Invalid server response"},
             {R"({"response_body":{"artifacts":{}}})", ERROR_INVALID_ARGUMENT, "Invalid server response"},
             {R"({"response_body":{"artifacts":[1]}})", ERROR_NO_ERROR,
              "Could not read Update Info from JSON server response"},
         }) {
        SCOPED_TRACE(json);
        // A new log for each row, so that its one message cannot be mixed up with those of earlier
        // rows.
        EngineLog const log(eLogError);
        EXPECT_EQ(engine.parseAndAddDownloadMetadata(json), result);
        EXPECT_THAT(log.messages(), ElementsAre("ERROR: " + message));
    }
}

TEST_F(EngineQueries, LeaveOutOnlyTheArtifactsThatHoldAValueThatCannotBeRead)
{
    TestArtifact const readable(1, drums, "new_product_type", "1.0.0");
    TestArtifact withZero(2, keys, "new_product_type", "1.0.0");
    // In a raw string the backslash reaches the JSON text, where the escape stands for a zero
    // character. The line break further down works the same way.
    withZero.title = R"(Keys\u0000)";
    TestArtifact withHugeNumber(3, host, "new_product_type", "1.0.0");
    // Valid JSON, but beyond the range of a double, which ends near 1.8e308.
    withHugeNumber.moreFiles = R"(,{"url":"more","filesize":1e400,"type":"zip_type"})";
    TestArtifact withLineBreak(4, collection, "new_product_type", "1.0.0");
    withLineBreak.title = R"(Two\nlines)";
    TestArtifact withRawZero(5, keys, "update_type", "1.1.0");
    // The suffix makes a string of length one; a plain literal would end at its zero and append
    // nothing. This zero stands unescaped in the metadata.
    withRawZero.url += "\0"s;
    // The readable artifact is second, with bad ones before and after it, so neither may end the
    // reading.
    auto const listing = downloadMetadata({withZero, readable, withHugeNumber, withLineBreak, withRawZero});

    EngineLog const log(eLogError);
    EXPECT_EQ(engine.parseAndAddDownloadMetadata(listing), ERROR_NO_ERROR);

    EXPECT_EQ(answer<UPID>(&Engine::updateGetUPID, readable.id), drums.upid);
    std::vector<std::string> expected;
    // Same order as in the listing, because the messages are compared in order. Each names the
    // product, although the artifact was left out.
    for (auto const* leftOut : {&withZero, &withHugeNumber, &withLineBreak, &withRawZero}) {
        UPID upid;
        EXPECT_NE(engine.updateGetUPID(leftOut->id, upid, true), ERROR_NO_ERROR);
        expected.push_back(
            fmt::format("ERROR: Could not read Update Info of {} from JSON server response", toString(leftOut->upid)));
    }
    EXPECT_THAT(log.messages(), ElementsAreArray(expected));
}

} // namespace
} // namespace QV::FY3
