/*
 * Drives a real Aria2wDownload through whole runs, with the API and PAL mocked and a shell script
 * playing aria2c. A run looks at the target folder, fetches a metalink, checks it, writes it to
 * the temporary folder and hands it to the script, whose "FILE:" line names the result. Signals
 * land as text in a journal and the two event callbacks fill vectors, so a test sets the location,
 * metalink or script, calls start() and compares what was recorded. start() blocks until the run
 * is over, so tests that interrupt a run do so from another thread, from a slot or from a hook
 * before the transfer. The MetalinkCheck tests at the end call the checking functions directly on
 * small documents.
 */
#include "client/deployment/download/Aria2wDownload.h"

#include "client/common/Conversions.h"
#include "client/deployment/download/Aria2DownloadHandleFactory.h"
#include "client/deployment/download/Aria2wDownloadHandle.h"
#include "client/deployment/download/MetalinkCheck.h"
#include "tests/client/deployment/Journal.h"
#include "tests/client/deployment/download/ScriptedAria2c.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/VolumeWithoutOwners.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"

#include <QCryptographicHash>

#include <sys/stat.h>
#include <unistd.h>

#include <future>

namespace qv::cloud::client {
namespace {

using namespace testing;
using test::ScriptedAria2c;

std::string metalinkOf(std::string const& files)
{
    // The namespace is the default one, so elements written without a prefix belong to it. `files`
    // goes in unescaped, which lets a caller pass broken XML on purpose.
    return R"(<?xml version="1.0"?><metalink xmlns="urn:ietf:params:xml:ns:metalink">)" + files + "</metalink>";
}

/// A metalink that names `count` files, each with a hash.
std::string metalinkNaming(int count)
{
    std::string files;
    for (int file = 0; file < count; ++file) {
        auto const name = std::to_string(file);
        // The hash vouches for the plain http URL, so when such a metalink is refused it is for
        // the number of its files and not for a missing checksum.
        files += "<file name='" + name + "'><hash type='sha-256'>" + std::string(64, 'a')
                 + "</hash><url>http://velmora.example/" + name + "</url></file>";
    }
    return metalinkOf(files);
}

/// What every refusal of a download folder ends with.
std::string const chooseAnother = " Choose a folder that only you may change, such as your Downloads folder.";

// It has no hash and passes only because its one URL is https. Tests that need a hash, as on a
// drive others may change, must set a metalink of their own.
MetalinkResult const goodMetalink{metalinkOf("<file name='a'><url>https://velmora.example/a</url></file>"), {}};
// The third value makes this a network problem, which the download retries. Without it, as with
// "status 500" below, the same kind of result ends the run with an error.
MetalinkResult const offline{{}, "no route", true};

/// Does what `beforeStart` says between the download's last look at its requests and the start of the transfer.
class InterruptedHandle final : public DownloadHandle
{
public:
    // Takes over the real handle and keeps its own copy of the callback, so changing the test's
    // `beforeTransfer` later has no effect on a handle that already exists.
    InterruptedHandle(std::unique_ptr<DownloadHandle> handle, std::function<void()> beforeStart)
        : m_handle(std::move(handle))
        , m_beforeStart(std::move(beforeStart))
    {
    }

    aria2w::DownloadResult start() override
    {
        // Runs on the thread of start() and before the real handle has started, so a pause or
        // cancel made here arrives while there is no aria2c process yet.
        m_beforeStart();
        return m_handle->start();
    }
    // Both stops are passed on, because a request made inside `beforeStart` has to reach the real
    // handle for its start() to take notice of it.
    void stop() override { m_handle->stop(); }
    void stopAndRemoveArtifact() override { m_handle->stopAndRemoveArtifact(); }

private:
    std::unique_ptr<DownloadHandle> m_handle;
    std::function<void()> m_beforeStart;
};

// Members are built in the order they are declared and destroyed in reverse. `download` comes last
// because its callbacks use the members above it, which must exist before it and outlive it.
class Aria2wDownloadTest : public Test, protected test::MockedHalvexApi
{
protected:
    Aria2wDownloadTest()
    {
        create_directories(temporary);
        // This is only a default action: a test that sets its own expectation on getMetalinkUrl
        // replaces it, and can come back to it with DoDefault().
        ON_CALL(pal, getMetalinkUrl(id, _)).WillByDefault(answer("/metalinks/1"));
        // ReturnPointee reads `metalink` anew at each call, so assigning to the member changes the
        // next reply. Expectations that a test adds later are matched before this one.
        EXPECT_CALL(calls, getMetalink("/metalinks/1", _)).WillRepeatedly(ReturnPointee(&metalink));
        observe(download);
    }

    // The connections name no receiver, so Qt calls the lambdas directly on the thread that emits.
    // An entry is therefore in the journal before the emitting code goes on, also when start()
    // runs in the background.
    void observe(Download const& observed)
    {
        journal.record(observed, &Download::started, "started");
        journal.record(observed, &Download::paused, "paused");
        journal.record(observed, &Download::canceled, "canceled");
        journal.record(observed, &Download::networkProblem, "problem");
        QObject::connect(&observed, &Download::success,
                         [this](auto const&, QString const& file) { journal.add("success " + file.toStdString()); });
        QObject::connect(&observed, &Download::error, [this](auto const&, Error const& error) {
            // Gives "user message|log message|detail". An empty detail still leaves its separator,
            // which is why many expected texts end in '|'.
            journal.add(QStringList{error.userMessage, error.logMessage, error.detail}.join('|').toStdString());
        });
    }

    /// Runs the download into a failure of its preparation.
    void expectRefusal(Matcher<std::string> const& error, std::string const& reason = "Invalid metalink path")
    {
        // The journal keeps growing over a test, so only the entries after this count belong to
        // the run that follows.
        auto const earlier = journal.entries().size();
        download.start();

        auto const entries = journal.entries();
        EXPECT_THAT(std::vector(entries.begin() + std::ptrdiff_t(earlier), entries.end()),
                    ElementsAre("started", error));
        // The exchange empties the vector, so the next refusal in the same test again sees just
        // its own event. A test that called start() directly before must clear the vector first.
        EXPECT_THAT(std::exchange(startEvents, {}), ElementsAre(FieldsAre(false, reason, context->installationId)));
        // The default script leaves `ran` behind when it runs, so its absence shows that the
        // preparation ended before aria2c. This holds only as long as no earlier run in the test
        // got that far.
        EXPECT_FALSE(exists(root / "ran"));
    }

    std::future<void> startInBackground()
    {
        // The explicit launch policy gives start() its own thread at once. Callers must wait with
        // get() before they read the event vectors, which have no lock of their own.
        return std::async(std::launch::async, [this] { download.start(); });
    }

    test::TemporaryRoot root;
    boost::filesystem::path const temporary = root / "tmp";
    // The download asks for this through a lambda, so a test may point it elsewhere between two
    // runs of the same object.
    QUrl location = toQUrl(root.path());
    // The empty loop leaves the last argument in `uri`, which is the path of the metalink file.
    // The copy `ran` thus shows both that the script ran and what it was given. It creates no
    // a.pkg and only reports one.
    ScriptedAria2c const aria2c{root.path(), R"(for uri; do :; done; cp "$uri" ran; echo "FILE: $PWD/a.pkg")"};
    NiceMock<MockEasyPAL> pal;
    MetalinkResult metalink = goodMetalink;
    commons::DownloadID const id{commons::randomUuid().bytes};
    std::shared_ptr<EventContext> const context =
        std::make_shared<EventContext>(EventContext{.installationId = generateInstallationID()});
    // It does nothing by default but must not be empty, since calling an empty std::function
    // throws.
    std::function<void()> beforeTransfer = [] {};
    test::Journal journal;
    std::vector<Aria2wDownload::StartEvent> startEvents;
    std::vector<Aria2wDownload::EndedEvent> endedEvents;

    Aria2wDownload download{api,
                            pal,
                            id,
                            [this] { return location; },
                            temporary,
                            {},
                            context,
                            [this](auto const&... arguments) {
                                // `beforeTransfer` is copied when the handle is made, so a test
                                // has to set it before it calls start().
                                return std::make_unique<InterruptedHandle>(
                                    Aria2wDownloadHandle::makeUnique(arguments...), beforeTransfer);
                            },
                            [this](auto const& event) { startEvents.push_back(event); },
                            [this](auto const& event) { endedEvents.push_back(event); }};
};

TEST_F(Aria2wDownloadTest, EachFailedPreparationHasItsErrorAndLeavesTheDownloadReadyToStart)
{
    location = toQUrl(root / "missing");
    expectRefusal("Portavo does not download into " + (root / "missing").string()
                      + ", because it is not there. Connect the drive that holds it, or choose another folder, such "
                        "as your Downloads folder.|Invalid download location|",
                  "Invalid download location");
    location = toQUrl(root.path());

    // One failure, then back to the default of the constructor, so that the later runs of this
    // test get their URL again.
    EXPECT_CALL(pal, getMetalinkUrl).WillOnce(Return(QV::PA::ERROR_INVALID_ARGUMENT)).WillRepeatedly(DoDefault());
    expectRefusal("PAL: could not get metalink url - 12|PAL: could not get metalink url - 12|");

    metalink = {{}, "status 500"};
    expectRefusal("Could not reach the download server. Are you connected to the internet?|"
                  "API: could not get metalink file|status 500");

    // The server was reached, and what it said was refused.
    metalink = {{}, "larger than 16 MiB", false, true};
    expectRefusal("The answer of the download server could not be used. Please try again later.|"
                  "API: refused the metalink reply|larger than 16 MiB");

    // Plain http and no hash: nothing vouches for the file, so the metalink is refused before it
    // is written anywhere.
    metalink = {metalinkOf("<file name='a'><url>http://velmora.example/a</url></file>"), {}};
    expectRefusal("checksum validation failed|checksum validation failed|");
    metalink = {metalinkNaming(1000), {}};
    expectRefusal("could not parse Metalink document|could not parse Metalink document|");
    metalink = goodMetalink;

    // Without RetiresOnSaturation this expectation would stay in front after its one call and fail
    // the next run. Once retired, it lets calls through to the one in the constructor.
    EXPECT_CALL(calls, getMetalink).WillOnce(Throw(std::runtime_error("no host"))).RetiresOnSaturation();
    expectRefusal("Download failed: no host|Download failed: no host|", "no host");

    // boost's remove() throws for a folder that is not empty, so this step also needs the refusals
    // above to have left nothing in it.
    remove(temporary);
    // The bars are escaped because a bare '|' means "or" in the pattern. The detail is text of the
    // system, so it need only be there.
    expectRefusal(MatchesRegex("Could not write to the temp directory\\|Could not open metalink file\\|.+"));
    create_directories(temporary);

    download.start();
    EXPECT_EQ(journal.entries().back(), "success " + (root / "a.pkg").string());
    EXPECT_EQ(test::readFile(root / "ran"), goodMetalink.content);
    EXPECT_TRUE(is_empty(temporary)) << "the metalink goes with the run that needed it";
    // One event is left although many runs came before, because each expectRefusal() took its own
    // away.
    EXPECT_THAT(startEvents, ElementsAre(FieldsAre(true, std::nullopt, context->installationId)));
    EXPECT_NE(context->downloadStartTime.time_since_epoch().count(), 0);
    EXPECT_THAT(endedEvents, IsEmpty());
}

/// aria2c resumes into whatever stands under the name of its file when a control file lies beside it, as this one does.
TEST_F(Aria2wDownloadTest, RefusesADownloadFolderThatOthersMayWriteIn)
{
    constexpr unsigned anotherUser = 65534;
    // The script finds its folder in the --dir argument and appends with >>, which follows a link.
    // Had it run in a folder with the planted link, "installer" would have ended up in `secret`.
    ScriptedAria2c const resuming{root.path(), R"(for a; do case $a in --dir=*) d=${a#--dir=};; esac; done
                                               echo installer >> "$d/a.pkg"; echo "FILE: $d/a.pkg")"};
    auto const secret = test::writeFile(root / "secret", "secret");
    permissions(secret, boost::filesystem::owner_read | boost::filesystem::owner_write);
    struct Case
    {
        unsigned mode;
        unsigned group;
        char const* reason;
    };
    for (auto const& [mode, group, reason] : {
             // The modes cover write access for everyone, write access for a foreign group, and
             // the sticky bit. With the last, others cannot replace our files but can still add
             // some, hence its other reason. A failure prints the mode in decimal: 0777 shows as
             // 511 and 01777 as 1023.
             Case{0777, 0, "others than you may change what is in it"},
             Case{0770, anotherUser, "others than you may change what is in it"},
             Case{01777, 0, "others may add files to it"},
         }) {
        SCOPED_TRACE(mode);
        auto const shared = root / "shared";
        // Clears the links of the round before. remove_all() deletes a link and not what it points
        // to, so `secret` survives.
        remove_all(shared);
        create_directory(shared);
        // Set separately, because the umask would take bits away from the mode a new folder is
        // created with.
        permissions(shared, boost::filesystem::perms(mode));
        ASSERT_EQ(::chown(shared.c_str(), ::geteuid(), group), 0);
        // Planted by the other user: a link under the name of the file to come, and a control file beside it.
        create_symlink(secret, shared / "a.pkg");
        test::writeFile(shared / "a.pkg.aria2", "");
        for (auto const* planted : {"a.pkg", "a.pkg.aria2"}) {
            // lchown changes the link itself, where chown would give away `secret`. Handing files
            // to another user takes superuser rights, so without them the test stops here.
            ASSERT_EQ(::lchown((shared / planted).c_str(), anotherUser, anotherUser), 0);
        }
        location = toQUrl(shared);

        expectRefusal("Portavo does not download into " + shared.string() + ", because " + reason + "." + chooseAnother
                          + "|Refused the download folder|" + shared.string() + ": " + reason,
                      "Invalid download location");
        EXPECT_EQ(test::readFile(secret), "secret");
    }

    // The counterpart: a folder that its group may write in is accepted with group 0, while 0770
    // with the other group was refused above. The test must not pass merely because every folder
    // is turned down.
    for (auto const& [mode, group] : {std::pair{0755U, 0U}, std::pair{0775U, 0U}}) {
        SCOPED_TRACE(mode);
        auto const own = root / "own";
        create_directory(own);
        permissions(own, boost::filesystem::perms(mode));
        ASSERT_EQ(::chown(own.c_str(), ::geteuid(), group), 0);
        location = toQUrl(own);

        download.start();

        EXPECT_EQ(journal.entries().back(), "success " + (own / "a.pkg").string());
        remove_all(own);
    }
}

/// aria2c finds the folder by its path when it starts, and again for each file: whoever may put another folder under a
/// name on that path, or turn a link on it elsewhere, chooses where it writes, however closed the folder was when it
/// was looked at.
TEST_F(Aria2wDownloadTest, RefusesADownloadFolderThatOthersMayPutAnotherInThePlaceOf)
{
    constexpr unsigned anotherUser = 65534;
    auto const open = root / "open";
    create_directory(open);
    permissions(open, boost::filesystem::perms(0777));
    auto const inOpen = open / "downloads";
    create_directory(inOpen);
    // The folder itself is closed and ours, so only its parent can be the ground for refusing it.
    permissions(inOpen, boost::filesystem::owner_all);
    auto const closed = root / "closed";
    create_directory(closed);
    permissions(closed, boost::filesystem::owner_all);
    auto const theirLink = root / "their link";
    // The link leads to a folder that would pass by itself; what counts is who owns the link,
    // since the owner can turn it elsewhere.
    create_symlink(closed, theirLink);
    ASSERT_EQ(::lchown(theirLink.c_str(), anotherUser, anotherUser), 0);

    auto const theirs = root / "theirs";
    create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), anotherUser, anotherUser), 0);
    auto const ofAnotherUser = std::string("it, or a folder or link on the way to it, belongs to another user, or you "
                                           "may not open it");

    // The first case names the parent that is open. The other two share one reason, whether the
    // link or the folder itself belongs to the other user.
    for (auto const& [folder, reason] : {
             std::pair{inOpen, "others may write in " + open.string()
                                   + ", which holds it, and so put another folder in its place"},
             std::pair{theirLink, ofAnotherUser},
             std::pair{theirs, ofAnotherUser},
         }) {
        SCOPED_TRACE(folder.string());
        location = toQUrl(folder);

        expectRefusal("Portavo does not download into " + folder.string() + ", because " + reason + "." + chooseAnother
                          + "|Refused the download folder|" + folder.string() + ": " + reason,
                      "Invalid download location");
    }
}

/// A FAT or exFAT drive shows every folder as open to all, or as another user's, and holds no link: another user could
/// only replace the file that aria2c checked, and what is installed is a copy that they cannot reach, checked anew.
TEST_F(Aria2wDownloadTest, DownloadsOntoADriveWithoutOwnersAndHandsOnTheCopyThatItChecked)
{
    constexpr unsigned unknownUser = 4321;
    test::VolumeWithoutOwners const drive(root / "Volumes/USB", unknownUser, 0777);
    if (drive.unavailable()) {
        GTEST_SKIP() << *drive.unavailable();
    }
    drive.makeFolder("Downloads");
    auto const folder = root / "Volumes/USB/Downloads";
    location = toQUrl(folder);
    // What aria2c checked.
    auto const checked = std::string("installer\n");
    // `content` is read relative to the script's working folder, which is `root` and not the
    // download folder. Rewriting that file changes what the next run delivers while the hash in
    // the metalink stays the same.
    ScriptedAria2c const downloading{root.path(), R"(for a; do case $a in --dir=*) d=${a#--dir=};; esac; done
                                                  cat content > "$d/a.pkg"; echo "FILE: $d/a.pkg")"};
    auto const hash = QCryptographicHash::hash(QByteArray::fromStdString(checked), QCryptographicHash::Sha256);
    // The digits are upper case, so the comparison with the hash of the copy has to ignore case.
    metalink = {metalinkOf("<file name='a.pkg'><hash type='sha-256'>" + hash.toHex().toUpper().toStdString()
                           + "</hash><url>http://velmora.example/a</url></file>"),
                {}};

    test::writeFile(root / "content", checked);
    download.start();

    // Must be an assertion that stops the test, because the next step cuts the prefix off and uses
    // the rest as a path that is later removed.
    ASSERT_THAT(journal.entries().back(), StartsWith("success " + temporary.string() + "/download-"));
    auto const copy = boost::filesystem::path(journal.entries().back().substr(std::string("success ").size()));
    EXPECT_EQ(copy.filename(), "a.pkg");
    EXPECT_EQ(test::readFile(copy), checked);
    struct stat status = {};
    ASSERT_EQ(::stat(copy.parent_path().c_str(), &status), 0);
    // The mask drops the file type. The folder of the copy has to be closed to everyone else, or
    // the copy could be replaced just like the original.
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    EXPECT_EQ(test::readFile(folder / "a.pkg"), checked) << "the download stays where the user wants it";
    // After a success the copy stays for whoever receives the path, so the test removes it itself.
    // Otherwise the temporary folder could not be empty after the next run.
    remove_all(copy.parent_path());

    // What another user puts in its place before it is copied.
    test::writeFile(root / "content", "installer of another user\n");
    download.start();

    EXPECT_EQ(journal.entries().back(), "checksum validation failed|checksum validation failed|" + folder.string()
                                            + "/a.pkg changed after it was checked");
    EXPECT_TRUE(is_empty(temporary)) << "neither a copy nor the metalink stays";
    EXPECT_FALSE(exists(folder / "a.pkg")) << "a new try must not take it for complete";

    // The file is checked only where a hash of it is given.
    metalink = goodMetalink;
    // The two direct starts above left their events here, and expectRefusal() accepts only one.
    startEvents.clear();
    expectRefusal(
        "Portavo does not download into " + folder.string()
            + ", because others may change the files on its drive, and this download comes with no checksum "
              "that Portavo can check it against. Choose a folder that only you may change, such as your Downloads folder.|"
              "Refused the download folder|"
            + folder.string()
            + ": others may change the files on its drive, and this download comes with no checksum that "
              "Portavo can check it against",
        "Invalid download location");
}

/// Another user may take the finished file away before it is copied, and a drive may be pulled out: that is what the
/// user is told, and not that the temporary folder failed.
TEST_F(Aria2wDownloadTest, SaysSoWhenTheDownloadIsGoneFromADriveWithoutOwnersBeforeItIsCopied)
{
    test::VolumeWithoutOwners const drive(root / "Volumes/USB", ::geteuid(), 0777);
    if (drive.unavailable()) {
        GTEST_SKIP() << *drive.unavailable();
    }
    auto const file = root / "Volumes/USB/a.pkg";
    location = toQUrl(file.parent_path());
    // Reports a file that it never wrote, which looks to the download just like one that vanished
    // after aria2c finished.
    ScriptedAria2c const downloading{root.path(), R"(for a; do case $a in --dir=*) d=${a#--dir=};; esac; done
                                                  echo "FILE: $d/a.pkg")"};
    // A hash has to be given, or the drive would be refused before aria2c runs. Its digits are not
    // compared, because opening the file fails first.
    metalink = {metalinkOf("<file name='a.pkg'><hash type='sha-256'>" + std::string(64, '0')
                           + "</hash><url>http://velmora.example/a</url></file>"),
                {}};

    download.start();

    EXPECT_EQ(journal.entries().back(),
              "The downloaded file could not be read from its drive. Check that the drive is connected, and try "
              "again.|Could not open the download to copy it|"
                  + file.string() + ": No such file or directory");
    EXPECT_TRUE(is_empty(temporary));
}

/// Where a FAT or exFAT drive is mounted so that only we may change what is on it, nobody else could replace the file
/// either: the download goes there as onto any other disk, whatever checksum it comes with.
TEST_F(Aria2wDownloadTest, DownloadsOntoADriveWithoutOwnersThatOnlyWeMayChangeAsOntoAnyOtherDisk)
{
    for (auto const mode : {0700U, 0755U}) {
        SCOPED_TRACE(mode);
        // Declared inside the loop, so the drive of one round is destroyed before the next one is
        // set up at the same path.
        test::VolumeWithoutOwners const drive(root / "Volumes/USB", ::geteuid(), mode);
        if (drive.unavailable()) {
            GTEST_SKIP() << *drive.unavailable();
        }
        drive.makeFolder("Downloads");
        auto const folder = root / "Volumes/USB/Downloads";
        location = toQUrl(folder);
        ScriptedAria2c const downloading{root.path(), R"(for a; do case $a in --dir=*) d=${a#--dir=};; esac; done
                                                      echo installer > "$d/a.pkg"; echo "FILE: $d/a.pkg")"};
        // This metalink has no hash, so a success shows that the checksum is demanded only where
        // others may write.
        metalink = goodMetalink;

        download.start();

        EXPECT_EQ(journal.entries().back(), "success " + (folder / "a.pkg").string());
        EXPECT_TRUE(is_empty(temporary)) << "no copy is made";
    }
}

/// The drive is judged as what it is, but the folders that lead to it are judged as any others.
TEST_F(Aria2wDownloadTest, RefusesADriveWithoutOwnersThatOthersMayPutAnotherInThePlaceOf)
{
    auto const open = root / "open";
    create_directory(open);
    permissions(open, boost::filesystem::perms(0777));
    test::VolumeWithoutOwners const drive(open / "USB", ::geteuid(), 0777);
    if (drive.unavailable()) {
        GTEST_SKIP() << *drive.unavailable();
    }
    location = toQUrl(open / "USB");

    // The reason names the folder above the drive, and not the drive, although that is open to all
    // as well.
    auto const reason =
        "others may write in " + open.string() + ", which holds it, and so put another folder in its place";
    expectRefusal("Portavo does not download into " + (open / "USB").string() + ", because " + reason
                      + ". Choose a folder that only you may change, such as your Downloads folder.|Refused the "
                        "download folder|"
                      + (open / "USB").string() + ": " + reason,
                  "Invalid download location");
}

TEST_F(Aria2wDownloadTest, RetriesNetworkProblemsOfTheMetalinkAndOfAria2cButNoOtherError)
{
    // The metalink is asked for exactly twice: once in vain and once with success. The three runs
    // of aria2c that follow must make do with the one already fetched.
    EXPECT_CALL(calls, getMetalink).WillOnce(Return(offline)).WillOnce(Return(goodMetalink));
    // mkdir succeeds only for a folder that is not there yet, so each run takes the next code: the
    // first exits with 19, the second with 2, the third with 6.
    ScriptedAria2c const failing(root.path(), "for code in 19 2 6; do mkdir $code 2>/dev/null && exit $code; done");

    download.start();

    // The three problems are the offline reply, exit 19 and exit 2. Exit 6 is not tried again and
    // ends the run with the error.
    EXPECT_THAT(journal.entries(), ElementsAre("started", "problem", "problem", "problem",
                                               "network problem occurred|network problem occurred|"));
    EXPECT_THAT(startEvents, SizeIs(1));
}

TEST_F(Aria2wDownloadTest, CanBePausedRestartedAndCancelledWhileOffline)
{
    metalink = offline;
    auto run = startInBackground();
    // Waits until the run is really among its retries; a pause any earlier would test another
    // case.
    EXPECT_TRUE(journal.waitFor("problem"));
    download.pause();
    run.get();
    EXPECT_EQ(journal.entries().back(), "paused");

    run = startInBackground();
    // The count covers the whole journal, which already holds the "started" of the first run, so
    // the second run has begun only at two.
    EXPECT_TRUE(journal.waitFor("started", 2));
    download.cancel();
    run.get();

    // How many problems are reported depends on timing, so the entries are checked by kind, and
    // only the pause and the cancel by number.
    EXPECT_THAT(journal.entries(), AllOf(Each(AnyOf("started", "problem", "paused", "canceled")),
                                         Contains("paused").Times(1), Contains("canceled").Times(1)));
    EXPECT_THAT(endedEvents, ElementsAre(FieldsAre(false, "Canceled by user", _, 0, true, context->installationId)));
}

TEST_F(Aria2wDownloadTest, CanBePausedBetweenTwoTriesOfAria2c)
{
    // Each try fails with the same code, so the run goes on until the pause ends it.
    ScriptedAria2c const failing(root.path(), "exit 19");
    auto run = startInBackground();
    EXPECT_TRUE(journal.waitFor("problem"));

    download.pause();

    run.get();
    EXPECT_EQ(journal.entries().back(), "paused");
}

TEST_F(Aria2wDownloadTest, ACancelJustBeforeTheTransferRunsNoAria2c)
{
    // The cancel is called from inside start(), on the same thread, so it must not wait for that
    // run to end.
    beforeTransfer = [this] { download.cancel(); };

    download.start();

    EXPECT_THAT(journal.entries(), ElementsAre("started", "canceled"));
    EXPECT_FALSE(exists(root / "ran"));
}

TEST_F(Aria2wDownloadTest, ACancelJustBeforeTheStartTookNoTimeAndHolds)
{
    download.cancel();
    // The cancel is remembered: this start returns without even reporting "started", and no second
    // "canceled" follows.
    download.start();

    EXPECT_THAT(journal.entries(), ElementsAre("canceled"));
    EXPECT_THAT(endedEvents, ElementsAre(FieldsAre(false, "Canceled by user", 0, 0, false, context->installationId)));
}

TEST_F(Aria2wDownloadTest, APauseJustBeforeTheStartOrTheTransferRunsNoAria2c)
{
    download.pause();
    download.start();
    EXPECT_THAT(journal.entries(), ElementsAre("paused"));

    beforeTransfer = [this] { download.pause(); };
    // The first start used up the earlier pause, so this one gets as far as "started" before the
    // hook pauses it again.
    download.start();

    EXPECT_THAT(journal.entries(), ElementsAre("paused", "started", "paused"));
    EXPECT_FALSE(exists(root / "ran"));
}

TEST_F(Aria2wDownloadTest, APauseDoesNotTakeACancelBack)
{
    // Qt calls slots in the order they were connected. The journal was connected in the
    // constructor, so "started" is written before the cancel and the pause are made.
    QObject::connect(&download, &Download::started, [this] {
        download.cancel();
        download.pause();
    });

    download.start();

    EXPECT_THAT(journal.entries(), ElementsAre("started", "canceled"));
}

TEST_F(Aria2wDownloadTest, ReportsAnAria2cThatCannotBeExecuted)
{
    // The script names an interpreter that does not exist, so execve fails although the script
    // file is there. The text after that word comes from the system and is left open.
    ScriptedAria2c const broken(root.path(), "", "/no/such/shell");

    download.start();

    EXPECT_THAT(journal.entries(), ElementsAre("started", StartsWith("Download failed: execve")));
}

TEST_F(Aria2wDownloadTest, NeedsNeitherContextNorProductLibraryWhenGivenItsMetalinkUrl)
{
    EXPECT_CALL(pal, getMetalinkUrl).Times(0);
    EXPECT_CALL(calls, getMetalink("/own", _)).WillOnce(Return(goodMetalink));
    // This object is built without a context or event callbacks, so a run must not depend on
    // either. It needs its own observe(), since the fixture watches only `download`.
    auto const own = Aria2DownloadHandleFactory().create(api, pal, id, [this] { return location; }, temporary, {});
    observe(*own);

    own->setMetalinkURL("/own");
    own->start();
    // Both calls come after the run has succeeded and are still reported, each with its signal.
    own->pause();
    own->cancel();

    EXPECT_THAT(journal.entries(),
                ElementsAre("started", "success " + (root / "a.pkg").string(), "paused", "canceled"));
}

TEST(MetalinkCheck, RefusesAFileThatNeitherHashNorCertificateVouchesFor)
{
    // Accepted are a hash with any kind of URL, or no hash if each URL is https, whatever the case
    // of the scheme or the spaces around it. The last entry has the nested form, with its hash
    // under `verification`.
    for (auto const* files : {
             "<file><hash>ab</hash><url>http://a/</url></file>",
             "<file><url> HTTPS://a/ </url><url>https://b/</url></file>",
             "<files><file><verification><hash>ab</hash></verification>"
             "<resources><url>ftp://a/</url></resources></file></files>",
         }) {
        EXPECT_EQ(reasonToRefuseMetalink(metalinkOf(files)), std::nullopt) << files;
    }

    // Each of these lacks a usable guarantee: one ftp URL beside an https one is enough, a blank
    // hash counts as none, and a prefix on the element names must not hide the http URL.
    for (auto const* files : {
             "<file><url>https://a/</url><url>ftp://b/</url></file>",
             "<file><hash> </hash><url>http://a/</url></file>",
             "<file><metaurl>http://a/b.torrent</metaurl></file>",
             "<files><file><resources><url>http://a/</url></resources></file></files>",
             "<m:file xmlns:m='urn:ietf:params:xml:ns:metalink'><m:url>http://a/</m:url></m:file>",
         }) {
        EXPECT_EQ(reasonToRefuseMetalink(metalinkOf(files)), aria2w::Error::ChecksumMismatch) << files;
    }

    // The file element is never closed, so this is not well-formed XML and gives the error for the
    // format, not for the checksum.
    EXPECT_EQ(reasonToRefuseMetalink(metalinkOf("<file>")), aria2w::Error::InvalidMetalink);
}

TEST(MetalinkCheck, RefusesAMetalinkThatDoesNotNameExactlyOneFile)
{
    // None is refused just as two are. Each file in these documents has a hash, so the count alone
    // decides.
    for (int const count : {0, 2, 1000}) {
        EXPECT_EQ(reasonToRefuseMetalink(metalinkNaming(count)), aria2w::Error::InvalidMetalink) << count;
    }
    EXPECT_EQ(reasonToRefuseMetalink(metalinkNaming(1)), std::nullopt);
    // The older version of the format lists its files in an element of their own.
    EXPECT_EQ(
        reasonToRefuseMetalink(metalinkOf("<files><file><hash>ab</hash></file><file><hash>cd</hash></file></files>")),
        aria2w::Error::InvalidMetalink);
}

/// What a copy of the download is checked against where others may change the download.
TEST(MetalinkCheck, GivesTheStrongestHashOfTheWholeFileThatWeCanCheck)
{
    // In the first case SHA-512 wins although it stands between two others, and its type is in
    // upper case. The second spells the type without a hyphen. The last gives nothing: md5 and
    // sha-1 are not taken, the sha-256 is blank, and the hash under `pieces` covers a part and not
    // the whole file.
    for (auto const& [files, expected] : {
             std::pair{"<file><hash type='sha-256'> AB\n</hash><hash type='SHA-512'>cd</hash>"
                       "<hash type='sha-384'>ef</hash></file>",
                       std::optional(FileHash{HashAlgorithm::Sha512, "cd"})},
             std::pair{"<files><file><verification><hash type='sha256'>ab</hash></verification></file></files>",
                       std::optional(FileHash{HashAlgorithm::Sha256, "ab"})},
             std::pair{"<file><hash type='md5'>ab</hash><hash type='sha-1'>cd</hash><hash type='sha-256'> </hash>"
                       "<pieces type='sha-256' length='1'><hash>ef</hash></pieces></file>",
                       std::optional<FileHash>()},
         }) {
        SCOPED_TRACE(files);
        auto const hash = fileHashOf(metalinkOf(files));
        // Stops the test on a mismatch, so that `expected` is known to hold a value wherever
        // `hash` does.
        ASSERT_EQ(hash.has_value(), expected.has_value());
        if (hash) {
            EXPECT_EQ(hash->algorithm, expected->algorithm);
            EXPECT_EQ(hash->digits, expected->digits);
        }
    }
}

} // namespace
} // namespace qv::cloud::client
