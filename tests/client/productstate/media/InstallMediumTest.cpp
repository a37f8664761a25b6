#include "client/common/Conversions.h"
#include "platform/SystemFacts.h"
#include "standins/catalogue/Medium.h"
#include "tests/client/productstate/media/ProductStateFixture.h"
#include "tests/support/Files.h"
#include "tests/support/qt/CapturedLog.h"

#include <boost/filesystem/operations.hpp>

namespace qv::cloud::client {
namespace {

using namespace std::string_literals;
using namespace testing;
using commons::UPID;
using commons::VersionNumber;

constexpr UPID bundle = commons::s_bundlePlayers.front().bundle;
constexpr UPID workaroundBundle = commons::s_osx1015HddWorkaroundBundles.front();
constexpr UPID player = commons::s_alwaysOwnedPlayerUpid;
constexpr UPID synth{{1}};
constexpr UPID library{{2}};

class InstallMediumTest : public ProductStateFixture
{
protected:
    InstallMediumTest()
    {
        names = {{bundle, "Keys & Strings"}, {workaroundBundle, "Classic"}, {player, "Tessaro"}, {synth, "Synth"}};
        ON_CALL(pal, playersInBundle(bundle)).WillByDefault(ReturnRefOfCopy(std::set{player}));
        ON_CALL(pal, getProductType(library, _)).WillByDefault(answer(QV::PA::eProductTypeContent));
        signIn();
    }

    static MediaDescriptorInfo medium(QString const& path, UPID const& bundleUpid, std::vector<UPID> const& products)
    {
        MediaDescriptorInfo info{path, {bundleUpid, {}, {}}};
        for (auto const& upid : products) {
            info.descriptor.artifacts.push_back({upid, {1, 5, 0}, "installer.pkg"});
        }
        return info;
    }

    QVector<UPID> offered() const { return downloads.downloadsOfType(ProductDownload::FullProduct); }
    ProductDownload onMedium(UPID const& upid) const { return downloads.fullProductOnMedium(upid).download; }
};

TEST_F(InstallMediumTest, ProductsComeAndGoWithTheirVolume)
{
    standins::catalogue::Catalogue const catalogue(root / "cache");
    auto const volume = root / "Volumes/Drive";
    auto const entries = writeMedium(catalogue, volume, {.oldest = true});
    auto const file = volume / entries.at(0).filePath;
    scan.installed = {{.upid = entries.at(1).upid}};

    monitor.start();
    ASSERT_TRUE(test::processEventsUntil([&] { return !offered().isEmpty(); }));

    EXPECT_THAT(offered(), UnorderedElementsAre(player, entries.at(2).upid, entries.at(3).upid));
    ProductDownload expected({player.bytes}, player, ProductDownload::Player, "Tessaro", {6, 1, 0}, {}, {},
                             ProductDownload::Complete);
    expected.setHasLocalInstallMedia(true);
    expected.setInstallMediumPath(toQString(volume));
    expected.setInstallMediumName("Keys & Strings");
    expected.setActualPathToDownloadedFile(toQString(file));
    expected.setFiles({{.targetFile = file.string(), .size = file_size(file), .url = file.string()}});
    expected.setFileSize(static_cast<std::int64_t>(file_size(file)));
    expected.setRemainingBytes(file_size(file));
    EXPECT_EQ(onMedium(player), expected);
    EXPECT_EQ(onMedium(entries[2].upid).type(), ProductDownload::FullProduct);
    EXPECT_EQ(onMedium(entries[2].upid).name(), toQString(entries[2].upid));

    connector.addInstallMediaProducts(medium("/other", bundle, {synth}), LogMediaDetection::DontLog);
    remove_all(volume);
    ASSERT_TRUE(test::processEventsUntil([&] { return offered() == QVector{synth}; }));

    ASSERT_THAT(messages, SizeIs(2));
    EXPECT_EQ(messages[0].title, "Keys & Strings hard drive detected");
    EXPECT_THAT(messages[0].text.toStdString(),
                StartsWith("Your Keys &amp; Strings hard drive was detected. We will now"));
    EXPECT_EQ(messages[1].title, "Keys & Strings hard drive removed");
}

TEST_F(InstallMediumTest, IsReportedAgainAfterANewSignIn)
{
    writeMedium(
        standins::catalogue::Catalogue(root / "cache"), root / "Volumes/Drive",
        {.products = {{.name = "Synth", .upid = synth, .fileStem = "Synth"}}, .version = VersionNumber{1, 0, 0}});

    for (int signIns = 0; signIns < 2; ++signIns) {
        monitor.start();
        ASSERT_TRUE(test::processEventsUntil([&] { return offered() == QVector{synth}; }));
        logIn.setAuthenticationState(State::notAuthenticated);
        signIn();
        EXPECT_THAT(offered(), IsEmpty());
    }
}

TEST_F(InstallMediumTest, OffersNoFileOutsideTheVolume)
{
    auto info = medium("/Volumes/Drive", bundle, {});
    for (auto const& path : {"/bin/evil.pkg"s, "../evil.pkg"s, "a/../../evil.pkg"s, "./.."s, "..\0/a.pkg"s}) {
        info.descriptor.artifacts.push_back({commons::randomUPID(), {}, path});
    }
    info.descriptor.artifacts.push_back({synth, {}, "a/../..b/./synth.pkg"});

    connector.addInstallMediaProducts(info);

    EXPECT_THAT(offered(), ElementsAre(synth));
    EXPECT_EQ(onMedium(synth).actualPathToDownloadedFile(), "/Volumes/Drive/..b/synth.pkg");
    EXPECT_EQ(onMedium(synth).fileSize(), 0);
}

TEST_F(InstallMediumTest, OffersNoFileThatALinkLeadsOffTheVolume)
{
    namespace fs = boost::filesystem;
    auto const outside = root / "Elsewhere";
    test::writeFile(outside / "pkgs/evil.pkg", "evil");
    auto const volume = root / "Volumes/Drive";
    test::writeFile(volume / "Good/synth.pkg", "synth");
    test::writeFile(volume / "Good/library.pkg", "library");
    fs::create_directory_symlink(outside / "pkgs", volume / "pkgs");
    fs::create_directory_symlink("../../Elsewhere/pkgs", volume / "relative");
    fs::create_directory_symlink(outside / "gone", volume / "dangling");
    fs::create_symlink(outside / "pkgs/evil.pkg", volume / "bait.pkg");
    fs::create_directory_symlink("Good", volume / "alias");
    fs::create_symlink("loop", volume / "loop");
    // Read back from text, the byte that is no UTF-8 would turn into U+FFFD and so name this link instead.
    fs::create_directory_symlink(outside / "pkgs", volume / "Installers\xef\xbf\xbd");

    std::vector<standins::catalogue::MediumEntry> entries{{synth, {1, 0, 0}, "Good/synth.pkg"},
                                                          {library, {1, 0, 0}, "alias/library.pkg"}};
    std::vector<std::string> const leadingOff{"pkgs/evil.pkg", "relative/evil.pkg", "dangling/evil.pkg",
                                              "bait.pkg",      "loop/evil.pkg",     "pkgs"};
    for (auto const& path : leadingOff) {
        entries.push_back({commons::randomUPID(), {1, 0, 0}, path});
    }
    entries.push_back({commons::randomUPID(), {1, 0, 0}, "Installers\xff/evil.pkg"});
    test::writeFile(volume / "medium.pmd", standins::catalogue::mediumDescriptor(bundle, {1, 0, 0}, entries));

    test::CapturedLog const log;
    monitor.start();
    ASSERT_TRUE(test::processEventsUntil([&] { return !offered().isEmpty(); }));

    EXPECT_THAT(offered(), UnorderedElementsAre(synth, library));
    EXPECT_EQ(onMedium(library).actualPathToDownloadedFile(), toQString(volume / "alias/library.pkg"));
    EXPECT_EQ(onMedium(library).fileSize(), 7);
    EXPECT_EQ(onMedium(synth).fileSize(), 5);
    for (auto const& path : leadingOff) {
        EXPECT_THAT(log.text(), HasSubstr('"' + path + '"'));
    }
    EXPECT_THAT(log.text(), HasSubstr(R"(whose path is not UTF-8: "Installers%FF/evil.pkg")"));
    EXPECT_THAT(messages, SizeIs(1));
}

TEST_F(InstallMediumTest, OffersOnlyTheContentOfAnOldBundleOnASystemWithout32BitSupport)
{
    auto const info = medium("/drive", workaroundBundle, {synth, library});
    connector.addInstallMediaProducts(info);
    EXPECT_THAT(offered(), ElementsAre(library));
    EXPECT_TRUE(onMedium(library).osx1015HddWorkaround());
    EXPECT_EQ(messages.back().severity, LogMessage::Severity::Notice);
    EXPECT_THAT(messages.back().text.toStdString(),
                HasSubstr("\">Read more about the recent changes in macOS 10.15.</a>"));

    auto facts = platform::systemFacts();
    facts.operatingSystem.minorVersion = 14;
    platform::overrideSystemFacts(facts);
    connector.addInstallMediaProducts(info);
    platform::overrideSystemFacts(std::nullopt);
    EXPECT_THAT(offered(), UnorderedElementsAre(synth, library));
    EXPECT_EQ(messages.back().severity, LogMessage::Severity::Information);
}

TEST_F(InstallMediumTest, LooksForUpdatesOfWhatIsOnMediaAndNotInstalled)
{
    auto const version = [](UPID const& upid) { return FieldsAre(upid, VersionNumber{1, 5, 0}); };

    connector.addInstallMediaProducts(medium("/drive", bundle, {synth}));
    EXPECT_THAT(mediumUpdates.productsWithVersion(), ElementsAre(version(synth)));
    answerRequests();
    EXPECT_EQ(downloads.updateDownload(synth, {1, 5, 0}).status, ProductDownloadLookup::NoDownload);

    scan.installed = {{.upid = synth}};
    connector.addInstallMediaProducts(medium("/other", bundle, {library}));
    EXPECT_THAT(mediumUpdates.productsWithVersion(), ElementsAre(version(library)));
}

TEST_F(InstallMediumTest, ASecondMediumMakesAKnownProductCompleteAgain)
{
    connector.addInstallMediaProducts(medium("/first", bundle, {synth}));
    downloads.setDownloadState({synth.bytes}, ProductDownload::Failed);

    connector.addInstallMediaProducts(medium("/second", bundle, {synth}));

    EXPECT_EQ(onMedium(synth).state(), ProductDownload::Complete);
    EXPECT_EQ(onMedium(synth).installMediumPath(), "/first");
}

TEST_F(InstallMediumTest, IsInvisibleWhileTheLibraryDoesNotKnowItsBundle)
{
    auto const staying = medium("/staying", bundle, {synth});
    auto const leaving = medium("/leaving", bundle, {library});
    names.erase(bundle);

    connector.addInstallMediaProducts(staying);
    connector.addInstallMediaProducts(leaving);
    connector.removeInstallMediaProducts(leaving);
    scan.end();
    EXPECT_THAT(offered(), IsEmpty());
    EXPECT_THAT(messages, IsEmpty());

    names[bundle] = "Studio";
    scan.end();
    scan.end();
    EXPECT_THAT(offered(), ElementsAre(synth));

    names.erase(bundle);
    connector.removeInstallMediaProducts(staying);
    EXPECT_THAT(offered(), IsEmpty());
    EXPECT_THAT(messages, SizeIs(1));
}

} // namespace
} // namespace qv::cloud::client
