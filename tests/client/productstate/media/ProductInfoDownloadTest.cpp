#include "client/productstate/productinfo/RealProductInfoDownload.h"

#include "client/common/Conversions.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/productstate/productinfo/ProductInfoDirectories.h"
#include "client/productstate/productinfo/ProductInfoDownloadConnector.h"
#include "platform/Root.h"
#include "tests/client/productstate/media/Fakes.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/compression/Compression.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

namespace qv::cloud::client {
namespace {

namespace fs = boost::filesystem;
using namespace std::chrono_literals;
using namespace testing;
using enum ProductInfoDownload::DownloadStatus;

constexpr auto hintsPath = "/static/phints";
// Stands for an interval that cannot run out within a test, so a timer set to it adds no outcome
// of its own.
constexpr auto never = 24h;
constexpr auto atOnce = 0ms;

class ProductInfoDownloadTest : public Test
{
protected:
    ProductInfoDownloadTest()
    {
        registerCloudMetaTypes();
        test::pointAtCloud(configuration, cloud);
    }

    // Builds the download late, so that a test can first change the settings or the file
    // functions. A second call destroys the former download, and its connection with it, before
    // making the new one; recorded outcomes stay. With the default intervals, neither a repeat nor
    // a retry follows a finished check.
    void build(std::chrono::milliseconds updateInterval = never, std::chrono::milliseconds retryInterval = never)
    {
        download.emplace(api, settings, toQString(temporary), updateInterval, retryInterval,
                         defaultSharedProductInfoDirectory(), defaultUserProductInfoDirectory(), fileSystem);
        // The lambda has no context object and writes to outcomes through this. That holds because
        // the download is the last member, so it is destroyed before the vector.
        QObject::connect(&*download, &ProductInfoDownload::statusChanged, [this](auto status) {
            if (status != Checking) {
                outcomes.push_back(status);
            }
        });
    }

    bool awaitOutcomes(std::size_t count)
    {
        return test::processEventsUntil([&] { return outcomes.size() >= count; });
    }

    // Runs one check and returns its first final status. When the wait runs out it returns
    // Checking, which is never recorded as an outcome, so a comparison with a real status fails
    // instead of reading the front of an empty vector.
    ProductInfoDownload::DownloadStatus check()
    {
        // Outcomes of an earlier check would end the wait at once and be returned as the result of
        // this one.
        outcomes.clear();
        download->startTimer();
        return awaitOutcomes(1) ? outcomes.front() : Checking;
    }

    // Puts a file and a tag in place that match nothing in the cloud, so a test can tell whether
    // either was touched.
    void installOldFile()
    {
        test::writeFile(systemFile, "old");
        settings.setValue("ProductHints", "old tag");
    }

    QString storedETag() const { return settings.value("ProductHints").toString(); }
    // Looks for both the downloaded file and the backup of the installed one; neither may stay
    // behind after a check.
    bool temporaryFilesGone() const { return !exists(downloadFile) && !exists(temporary / "Portavo.xml.old"); }

    // The order of the members matters: the paths are derived from the root and the temporary
    // folder, and the API object is built from the configuration and the cloud's transport, so
    // each must come after what it uses.
    test::TemporaryRoot root;
    platform::TemporaryFolder const temporaryFolder = platform::TemporaryFolder::make().value();
    fs::path const temporary = temporaryFolder.path();
    fs::path const downloadFile = temporary / "Portavo.xml.new";
    fs::path const systemFile = root / "Library/Application Support/Velmora/Mosswick/Portavo.xml";
    test::StrictCloud cloud;
    Configuration configuration;
    HalvexApi api{configuration, cloud.transport()};
    ApplicationSettings settings;
    FileSystemFunctions fileSystem = realFileSystemFunctions();
    std::vector<ProductInfoDownload::DownloadStatus> outcomes;
    std::optional<RealProductInfoDownload> download;
};

TEST_F(ProductInfoDownloadTest, InstallsEachNewFileAndAsksForTheWholeOneWhenItIsMissingOrDamaged)
{
    // Has to live as long as the checks do: without the helper tool a check ends as Failed before
    // it asks the cloud for anything.
    test::BlessedHelper const helper;
    auto const legacyFile = test::writeFile(
        platform::standardFolder(platform::StandardFolder::UserApplicationSupport) / "Velmora/Portavo/Portavo.xml", "");
    build();

    EXPECT_EQ(check(), Updated);
    EXPECT_FALSE(exists(legacyFile));
    // Nothing has changed in the cloud since the first check, so the same download object now
    // reports UpToDate.
    EXPECT_EQ(check(), UpToDate);

    cloud.catalogue().add({.name = "Newcomer"});
    EXPECT_EQ(check(), Updated);
    EXPECT_EQ(test::readFile(systemFile), cloud.catalogue().productInformationXml());
    EXPECT_TRUE(temporaryFilesGone());

    // The catalogue stays as it was, so a request that still carried the stored tag would bring
    // UpToDate and leave no file. Updated shows that a missing file makes the stored tag count for
    // nothing.
    fs::remove(systemFile);
    EXPECT_EQ(check(), Updated);

    // Cut off inside a tag, so it exists but does not parse; it has to be fetched anew just like a
    // missing file.
    test::writeFile(systemFile, "<ProductHints><Prod");
    EXPECT_EQ(check(), Updated);
}

TEST_F(ProductInfoDownloadTest, ReplacesANamedPipeForTheInstalledFileWithoutWaitingForIt)
{
    test::BlessedHelper const helper;
    installOldFile();
    fs::remove(systemFile);
    // Opening a pipe to read blocks until someone opens it to write, so a check that simply opened
    // the installed file would hang here.
    ASSERT_EQ(::mkfifo(systemFile.c_str(), 0644), 0);
    build();

    test::PipeRelease const release(systemFile);
    EXPECT_EQ(check(), Updated);
    EXPECT_FALSE(release.wasNeeded());
    // Asks about the name itself without following a link, so a link to a regular file would not
    // pass.
    EXPECT_EQ(fs::symlink_status(systemFile).type(), fs::regular_file);
    EXPECT_EQ(test::readFile(systemFile), cloud.catalogue().productInformationXml());
    EXPECT_TRUE(temporaryFilesGone());
    auto const requests = cloud.log().requests(hintsPath);
    ASSERT_THAT(requests, SizeIs(1));
    // The settings still hold the old tag, but it belongs to a file that is gone. Sending it could
    // bring an answer without a body and leave the pipe in place.
    EXPECT_EQ(requests.front().header("if-none-match"), "");
}

/// Whatever stands under the name of the installed file and is no plain file of its own is no product information.
TEST_F(ProductInfoDownloadTest, ReplacesWhatIsNoPlainFileInPlaceOfTheInstalledFileAndLeavesWhatItLeadsTo)
{
    test::BlessedHelper const helper;
    auto const theirs = test::writeFile(root / "theirs", "theirs");
    // Giving a file to another user needs privileges, so the test stops here where they are
    // lacking. Together with the mode set next, only that other user gets access by permission.
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    permissions(theirs, fs::owner_read | fs::owner_write);
    // A failed assertion in here leaves only the lambda, not the test, so the checks after make
    // still run.
    auto const makeSocket = [this] {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        auto const relative = systemFile.string();
        // The size must be strictly smaller than the array: the copy adds no terminator and relies
        // on at least one of the zeros from the initialiser staying behind the path.
        ASSERT_LT(relative.size(), sizeof address.sun_path) << "too long for a socket";
        relative.copy(address.sun_path, relative.size());
        auto const socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding creates the entry in the file system, and closing the socket does not remove it,
        // so the name stays taken for the check.
        ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr const*>(&address), sizeof address), 0);
        ::close(socket);
    };
    std::vector<std::pair<char const*, std::function<void()>>> const cases{
        {"a socket", makeSocket},
        {"a link to a device", [this] { create_symlink("/dev/zero", systemFile); }},
        {"a link to a file of another user", [this, &theirs] { create_symlink(theirs, systemFile); }},
    };
    for (auto const& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Stores the old tag again in each round, since the successful check of the round before
        // has replaced it, and creates the folders that make needs.
        installOldFile();
        fs::remove(systemFile);
        make();
        build();

        EXPECT_EQ(check(), Updated);
        EXPECT_EQ(fs::symlink_status(systemFile).type(), fs::regular_file);
        EXPECT_EQ(test::readFile(systemFile), cloud.catalogue().productInformationXml());
        EXPECT_TRUE(temporaryFilesGone());
        // The link itself has to be replaced. Writing through it would have put the product
        // information into the other user's file.
        EXPECT_EQ(test::readFile(theirs), "theirs");
        fs::remove_all(systemFile);
    }
}

TEST_F(ProductInfoDownloadTest, RetriesAFailedCheckSoonAndRunsOneAtATime)
{
    test::BlessedHelper const helper;
    // Fails the first two requests; the third gets the cloud's real answer.
    cloud.faults().add({.path = hintsPath, .times = 2, .status = 500});
    build(never, atOnce);

    download->startTimer();
    // Comes while the first check is still under way and must not start another. With one check at
    // a time, two failures and one success make exactly three requests.
    download->startTimer();

    ASSERT_TRUE(awaitOutcomes(3));
    EXPECT_THAT(outcomes, ElementsAre(Failed, Failed, Updated));
    EXPECT_THAT(cloud.log().requests(hintsPath), SizeIs(3));
}

TEST_F(ProductInfoDownloadTest, ChecksAgainAfterTheUpdateInterval)
{
    test::BlessedHelper const helper;
    // The opposite of the retry test: only a successful check is followed by another here, since a
    // retry would wait for a day.
    build(atOnce, never);

    download->startTimer();

    ASSERT_TRUE(awaitOutcomes(3));
    EXPECT_THAT(outcomes, ElementsAre(Updated, UpToDate, UpToDate));
}

TEST_F(ProductInfoDownloadTest, FailsWithoutTheHelperTool)
{
    build();

    EXPECT_EQ(check(), Failed);
    EXPECT_THAT(cloud.log().requests(), IsEmpty());
}

TEST_F(ProductInfoDownloadTest, KeepsTheInstalledFileWhenTheNewOneIsDamaged)
{
    test::BlessedHelper const helper;
    installOldFile();
    build();

    // The first body breaks off inside a tag. The second is well formed, so only its content shows
    // that it is no product information, as when a network answers with its own sign-in page.
    for (auto const* body : {"<ProductHints><Product/><Prod", "<html>Sign in to this network</html>"}) {
        SCOPED_TRACE(body);
        cloud.faults().add({.path = hintsPath, .times = 1, .body = body, .headers = {{"ETag", "\"new\""}}});
        EXPECT_EQ(check(), Failed);
        EXPECT_EQ(test::readFile(systemFile), "old");
        // The tag of the refused reply must not be stored. Otherwise the next request would name a
        // version that was never installed, and the cloud could answer that nothing is new.
        EXPECT_EQ(storedETag(), "old tag");
        EXPECT_TRUE(temporaryFilesGone());
    }
}

TEST_F(ProductInfoDownloadTest, InstallsAReplyOfSeveralGzipMembersAndKeepsTheLastGoodFileWhenOneIsCut)
{
    test::BlessedHelper const helper;
    build();
    auto const document = cloud.catalogue().productInformationXml();
    // The members meet inside the document, which is damaged where the first one ends.
    auto const middle = document.size() / 2;
    // A gzip stream may consist of several members one after another. A decoder that stops at the
    // end of the first would yield only the first half of the document.
    auto const first = test::gzipMember(std::string_view{document}.substr(0, middle));
    auto const second = test::gzipMember(std::string_view{document}.substr(middle));
    auto const reply = [](std::string body, std::string const& eTag) {
        return standins::cloud::Fault{.path = hintsPath,
                                      .times = 1,
                                      .body = std::move(body),
                                      .contentType = "application/xml",
                                      .headers = {{"Content-Encoding", "gzip"}, {"ETag", eTag}}};
    };

    cloud.faults().add(reply(first + second, "\"members\""));
    EXPECT_EQ(check(), Updated);
    EXPECT_EQ(test::readFile(systemFile), document);
    EXPECT_EQ(storedETag(), "\"members\"");

    // The first member is whole and unpacks without error; only the missing half of the second
    // shows that the reply is incomplete.
    cloud.faults().add(reply(first + second.substr(0, second.size() / 2), "\"cut\""));
    EXPECT_EQ(check(), Failed);
    EXPECT_EQ(test::readFile(systemFile), document);
    EXPECT_EQ(storedETag(), "\"members\"");
    EXPECT_TRUE(temporaryFilesGone());
}

TEST_F(ProductInfoDownloadTest, KeepsTheLastGoodFileWhenAReplyIsNotInTheCodingThatItNames)
{
    test::BlessedHelper const helper;
    build();
    // A good update first, so that there is a real file and a real tag for the refused replies to
    // leave alone.
    ASSERT_EQ(check(), Updated);
    auto const document = cloud.catalogue().productInformationXml();
    auto const goodETag = storedETag();
    struct Case
    {
        char const* name;
        std::string coding;
        std::string body;
    };
    // Each body but the empty one holds the good document in some packing, so a lenient decoder
    // could get at it. The check has to fail all the same, even for the reply that is packed twice
    // and says so.
    std::vector<Case> const cases = {
        {"two codings in a row", "gzip, gzip", test::gzipMember(test::gzipMember(document))},
        {"gzip bytes under no coding", "", test::gzipMember(document)},
        {"an empty gzip body", "gzip", ""},
        {"gzip bytes under deflate", "deflate", test::gzipMember(document)},
    };

    for (auto const& [name, coding, body] : cases) {
        SCOPED_TRACE(name);
        // The case's name serves as the tag, so a tag stored by mistake would show which reply it
        // came from.
        standins::cloud::Fault fault{
            .path = hintsPath, .times = 1, .body = body, .contentType = "application/xml", .headers = {{"ETag", name}}};
        // Without a coding the header is left out altogether, rather than sent with no value.
        if (!coding.empty()) {
            fault.headers["Content-Encoding"] = coding;
        }
        cloud.faults().add(fault);
        EXPECT_EQ(check(), Failed);
        EXPECT_EQ(test::readFile(systemFile), document);
        EXPECT_EQ(storedETag(), goodETag);
        EXPECT_TRUE(temporaryFilesGone());
    }
}

TEST_F(ProductInfoDownloadTest, ReplacesNothingWithoutABackup)
{
    test::BlessedHelper const helper;
    installOldFile();
    // Makes the backup fail. With nothing to go back to, the installed file must not be touched.
    fileSystem.copy = [](QString const&, QString const&) { return false; };
    build();

    EXPECT_EQ(check(), Failed);
    EXPECT_EQ(test::readFile(systemFile), "old");
    // Unlike after a damaged download, the tag is gone although the old file stays. The next check
    // therefore cannot be told that its file is current and fetches the whole one.
    EXPECT_EQ(storedETag(), "");
}

TEST_F(ProductInfoDownloadTest, RestoresTheBackupWhenTheCopyFails)
{
    test::BlessedHelper const helper;
    installOldFile();
    // After the backup, leave things as a copy that breaks off would, and make the helper's copy fail.
    fileSystem.copy = [this, copy = fileSystem.copy](QString const& source, QString const& destination) {
        auto const copied = copy(source, destination);
        test::writeFile(systemFile, "half");
        fs::remove(downloadFile);
        return copied;
    };
    build();

    EXPECT_EQ(check(), Failed);
    // The status may arrive before the backup has been moved back, so the events have to run on
    // until both temporary files are gone. Only then is the installed file compared.
    ASSERT_TRUE(test::processEventsUntil([&] { return temporaryFilesGone(); }));
    EXPECT_EQ(test::readFile(systemFile), "old");
    EXPECT_EQ(storedETag(), "");
}

TEST(ProductInfoDownloadConnector, StartsWhenTheApplicationIsUpToDateAndRescansForANewFile)
{
    FakeSelfUpdateCheck selfUpdate;
    FakeProductInfoDownload download;
    FakeScan scan;
    ProductInfoDownloadConnector const connector(download, selfUpdate, scan);

    selfUpdate.start();
    // None of these brings a new file, so none may cause a rescan or another start of the
    // download.
    for (auto const status : {Checking, Failed, UpToDate}) {
        Q_EMIT download.statusChanged(status);
    }
    EXPECT_EQ(download.starts, 1);
    EXPECT_EQ(scan.refreshes, 0);

    Q_EMIT download.statusChanged(Updated);
    EXPECT_EQ(scan.refreshes, 1);
}

} // namespace
} // namespace qv::cloud::client
