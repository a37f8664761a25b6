#include "client/deployment/aria2w/CommandLine.h"
#include "client/deployment/aria2w/Download.h"
#include "client/deployment/aria2w/Output.h"
#include "client/deployment/aria2w/PartialFile.h"
#include "platform/process/ChildProcess.h"
#include "tests/client/deployment/Journal.h"
#include "tests/client/deployment/download/CloudFile.h"
#include "tests/client/deployment/download/ScriptedAria2c.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Printers.h"

#include <QCryptographicHash>

#include <gmock/gmock.h>

#include <unistd.h>

#include <fstream>
#include <future>
#include <regex>

namespace qv::aria2w {
namespace {

using boost::filesystem::path;
using cloud::client::toQString;
using test::ScriptedAria2c;
using testing::ElementsAre;
using Stopped = DownloadResult::Stopped;

DownloadResult const paused{Stopped{.artifactRemoved = false}};
DownloadResult const cancelled{Stopped{.artifactRemoved = true}};

/// Notes the callbacks that end a run, and the latest progress.
struct Observed
{
    DownloadHandle handleFor(std::string const& uri, path const& folder = {}, std::string const& proxy = {})
    {
        Download download(uri);
        download.set_download_directory(folder);
        download.set_proxy(proxy);
        download.set_success_callback([this](std::string const& file) { journal.add("success " + file); });
        download.set_error_callback([this](Error code) { journal.add("error " + std::to_string(int(code))); });
        download.set_stopped_callback([this](bool removed) { journal.add(removed ? "removed" : "kept"); });
        download.set_progress_callback([this](std::uint64_t completed, std::uint64_t total) {
            totalBytes = total;
            completedBytes = completed;
        });
        return download.make_handle();
    }

    test::Journal journal;
    std::atomic<std::uint64_t> completedBytes = 0;
    std::atomic<std::uint64_t> totalBytes = 0;
};

std::future<DownloadResult> startInBackground(DownloadHandle handle)
{
    return std::async(std::launch::async, [handle]() mutable { return handle.start(); });
}

/// A process that has ended has no command line, even before it is reaped.
bool isAnyProcessCalledWith(std::string const& argument)
{
    return std::any_of(boost::filesystem::directory_iterator("/proc"), {}, [&](auto const& entry) {
        std::string commandLine;
        std::getline(std::ifstream((entry.path() / "cmdline").string()), commandLine);
        return commandLine.find(argument) != std::string::npos;
    });
}

class RealAria2c : public testing::Test, protected test::CloudFile, protected Observed
{
protected:
    std::string fetchMetalink()
    {
        auto session = cloud.demoSession();
        return test::writeFile(root / "file.meta4", cloud.client().getMetalinkFile(artifact.url, session).get())
            .string();
    }

    std::string const metalink = fetchMetalink();
    DownloadHandle handle = handleFor(metalink, folder);
    DownloadResult const success = DownloadResult::make_success(file.string());
};

TEST_F(RealAria2c, NamesTheFileOfAShortRunInAnyLanguageAlsoWhenItIsRenamed)
{
    test::ScopedEnvironment const locale("LC_ALL", "C.UTF-8");
    test::ScopedEnvironment const language("LANGUAGE", "de");
    test::writeFile(file, "the user's own");
    auto const renamed = path(file).replace_extension(".1.pkg");

    EXPECT_EQ(handle.start(), DownloadResult::make_success(renamed.string()));

    EXPECT_THAT(journal.entries(), ElementsAre("success " + renamed.string()));
    EXPECT_TRUE(isCompleteAt(renamed));
    EXPECT_EQ(test::readFile(file), "the user's own");
}

TEST_F(RealAria2c, GoesOnFromThePartialFileAfterACutConnection)
{
    cloud.faults().add({.path = "/files/", .times = 1, .cutAfterBytes = payloadBytes / 2});

    EXPECT_EQ(handle.start(), DownloadResult{Error::Unknown});
    EXPECT_EQ(handleFor(metalink, folder).start(), success);

    EXPECT_GT(lastOffset(), 0U);
    EXPECT_TRUE(isCompleteAt(file));
}

TEST_F(RealAria2c, KeepsNoWrongBytesForTheNextAttempt)
{
    cloud.faults().add({.path = "/files/", .times = 1, .cutAfterBytes = payloadBytes / 2, .wrongBytes = true});
    ASSERT_EQ(handle.start(), DownloadResult{Error::Unknown});

    EXPECT_EQ(handleFor(metalink, folder).start(), DownloadResult{Error::ChecksumMismatch});
    EXPECT_TRUE(is_empty(folder));

    EXPECT_EQ(handleFor(metalink, folder).start(), success);
    EXPECT_TRUE(isCompleteAt(file));
}

TEST_F(RealAria2c, StartsOverAfterMeetingAnEmptyControlFile)
{
    test::writeFile(file, "partial");
    test::writeFile(controlFile, "");

    EXPECT_EQ(handle.start(), DownloadResult{Error::Unknown});

    EXPECT_EQ(handleFor(metalink, folder).start(), success);
    EXPECT_TRUE(isCompleteAt(file));
}

TEST_F(RealAria2c, ReportsProgressAndIsEndedForGoodWithItsFiles)
{
    slowDown();
    auto run = startInBackground(handle);
    EXPECT_TRUE(test::waitUntil([&] { return completedBytes > 0; }));
    EXPECT_EQ(totalBytes, artifact.fileSize);

    handle.stop_and_remove_artifact();
    handle.stop();

    EXPECT_EQ(run.get(), cancelled);
    EXPECT_EQ(handle.start(), cancelled);
    EXPECT_THAT(journal.entries(), ElementsAre("removed"));
    EXPECT_TRUE(is_empty(folder));
    EXPECT_EQ(cloud.log().requests("/files/").size(), 1U);
}

TEST_F(RealAria2c, TakesTheFileAsItIsWhenItTurnsOutToBeAMetalink)
{
    std::smatch found;
    auto const document = test::readFile(metalink);
    ASSERT_TRUE(std::regex_search(document, found, std::regex("<url>(.*)</url>")));
    auto const url = found[1].str();
    auto const more = R"(<?xml version="1.0"?><metalink xmlns="urn:ietf:params:xml:ns:metalink">)"
                      "<file name='more.pkg'><url>"
                      + url + "</url></file><file name='yet more.pkg'><url>" + url + "</url></file></metalink>";
    // A server that vouches for what it then sends, a list of more files, and leaves its size for the reply to say.
    auto const hash = QCryptographicHash::hash(QByteArray::fromStdString(more), QCryptographicHash::Sha256).toHex();
    auto const vouched =
        std::regex_replace(document, std::regex("<hash([^>]*)>[0-9a-f]+"), "<hash$1>" + hash.toStdString());
    test::writeFile(metalink, std::regex_replace(vouched, std::regex("<size>.*</size>"), ""));

    cloud.faults().add({.path = "/files/", .times = 1, .body = more, .contentType = "application/metalink4+xml"});

    EXPECT_EQ(handle.start(), success);
    EXPECT_EQ(cloud.log().requests("/files/").size(), 1U);
    EXPECT_EQ(test::readFile(file), more);
    EXPECT_FALSE(exists(folder / "more.pkg"));
}

TEST_F(RealAria2c, AStopBeforeTheFileIsNamedTakesEffectAndLeavesItRemovable)
{
    cloud.faults().add({.path = "/files/", .hold = true});
    auto run = startInBackground(handle);
    EXPECT_TRUE(test::waitUntil([&] { return isAnyProcessCalledWith(metalink); }));

    handle.stop();

    EXPECT_EQ(run.get(), paused);
    EXPECT_TRUE(exists(file) && exists(controlFile));
    handle.stop_and_remove_artifact();
    EXPECT_TRUE(is_empty(folder));
}

TEST_F(RealAria2c, ACancelSparesTheUsersFileOfTheSameNameWhileTheSizeIsUnknown)
{
    test::writeFile(metalink, std::regex_replace(test::readFile(metalink), std::regex("<size>.*</size>"), ""));
    test::writeFile(file, "the user's own");
    cloud.faults().add({.path = "/files/", .hold = true});
    auto run = startInBackground(handle);
    EXPECT_TRUE(test::waitUntil([&] { return !cloud.log().requests("/files/").empty(); }));

    handle.stop_and_remove_artifact();

    EXPECT_EQ(run.get(), cancelled);
    EXPECT_EQ(test::readFile(file), "the user's own");
}

TEST_F(RealAria2c, EndsWithAKilledApplicationAndALaterRunResumes)
{
    slowDown();
    platform::ChildProcess application(PROGRAM_ARIA2W_RUNNER, {metalink, folder.string()});
    while (std::stoull(application.readLine().value()) < slowBytesPerSecond) {
    }

    // Nobody reaps the application yet, so to aria2c's own watch it still seems to be there.
    application.kill();
    ASSERT_TRUE(test::waitUntil([&] { return !isAnyProcessCalledWith(metalink); }));

    cloud.faults().clear();
    EXPECT_EQ(handle.start(), success);
    EXPECT_GT(lastOffset(), 0U);
    EXPECT_TRUE(isCompleteAt(file));
}

class ScriptedRun : public testing::Test, protected Observed
{
protected:
    /// Starts the run and waits for the script's `touch running`.
    std::future<DownloadResult> startScript() { return startScript(handle); }

    std::future<DownloadResult> startScript(DownloadHandle const& of)
    {
        auto run = startInBackground(of);
        EXPECT_TRUE(test::waitUntil([&] { return exists(root / "running"); }));
        return run;
    }

    static constexpr auto waitForGo = "touch running; until [ -e go ]; do sleep 0.01; done\n";

    test::TemporaryRoot root;
    DownloadHandle handle = handleFor("a.meta4", root.path());
};

TEST_F(ScriptedRun, PassesItsOptionsAndTheProxyBeforeTheUri)
{
    ScriptedAria2c const aria2c(root.path(), R"(printf '%s\n' "$@" > arguments)");
    auto const options = "--auto-save-interval=5\n--no-conf=true\n--enable-color=false\n--human-readable=false\n"
                         "--summary-interval=1\n--connect-timeout=10\n--timeout=10\n--follow-metalink=false\n"
                         "--follow-torrent=false\n--max-tries=1\n--retry-wait=0\n"
                         "--stop-with-process="
                         + std::to_string(::getpid()) + "\n--file-allocation=none\n--dir=";

    handleFor("a b.meta4", "/a $folder", "http://proxy:8080").start();
    EXPECT_EQ(test::readFile(root / "arguments"), options + "/a $folder\n--all-proxy=http://proxy:8080\na b.meta4\n");

    handleFor("a.meta4").start();
    EXPECT_EQ(test::readFile(root / "arguments"), options + boost::filesystem::current_path().string() + "\na.meta4\n");
}

TEST_F(ScriptedRun, KeepsAProxysPasswordOffTheCommandLine)
{
    test::ScopedEnvironment const inherited("all_proxy", "http://other:3128");
    ScriptedAria2c const aria2c(root.path(), R"(echo "$@" > arguments; echo "$all_proxy" > proxy)");

    handleFor("a.meta4", "/folder", "http://ann:secret@proxy:8080").start();

    EXPECT_THAT(test::readFile(root / "arguments"), testing::EndsWith("--dir=/folder a.meta4\n"));
    EXPECT_EQ(test::readFile(root / "proxy"), "http://ann:secret@proxy:8080\n");
}

TEST_F(ScriptedRun, MapsTheWayThatAria2cEndedAndRunsAgainAfterAnyOfThem)
{
    struct Case
    {
        char const* script;
        bool isStopped;
        DownloadResult result;
        char const* callback;
        char const* logged;
    };
    DownloadResult const endedUnexpectedly{Error::EndedUnexpectedly};
    // The stop comes last, since the file that it named stays known to the handle.
    for (auto const& [script, isStopped, result, callback, logged] : {
             Case{"exit 0", false, {Error::Unknown}, "error 1", ""},
             Case{"exit 9", false, {Error{9}}, "error 9", ""},
             Case{"exit 15", false, {Error{15}}, "error 15", ""},
             Case{"exit 31", false, {Error::Unknown}, "error 1", ""},
             Case{"exit 40", false, {Error::Unknown}, "error 1", ""},
             Case{"kill -TERM $$", false, endedUnexpectedly, "error -2", "aria2c was ended by signal 15 (SIGTERM)"},
             Case{"kill -KILL $$", false, endedUnexpectedly, "error -2", "aria2c was ended by signal 9 (SIGKILL)"},
             Case{"echo FILE: a.pkg; touch running; while :; do echo '[#1 0B/1B(0%)]'; sleep 0.05; done", true, paused,
                  "kept", ""},
         }) {
        SCOPED_TRACE(script);
        ScriptedAria2c const aria2c(root.path(), script);
        test::CapturedLog const log;

        if (isStopped) {
            auto run = startScript();
            handle.stop();
            EXPECT_EQ(run.get(), result);
        } else {
            EXPECT_EQ(handle.start(), result);
        }

        EXPECT_EQ(journal.entries().back(), callback);
        if (*logged) {
            EXPECT_THAT(log.text(), testing::HasSubstr(logged));
        } else {
            EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("signal")));
        }
    }

    EXPECT_EQ(toQString(Error{9}), "not enough disk space available");
    EXPECT_EQ(toQString(Error{15}), "could not open existing file");
    EXPECT_EQ(toQString(Error::Unknown), "Unknown error");
    EXPECT_EQ(toQString(Error::EndedUnexpectedly), "the downloader ended unexpectedly");
    EXPECT_EQ(to_string(Error{31}), "an undocumented error occurred: 31");
}

TEST_F(ScriptedRun, SaysWhenThereIsNoAria2c)
{
    test::ScopedEnvironment const searchPath("PATH", root.path().string());

    EXPECT_EQ(handle.start(), DownloadResult{Error::Aria2cNotFound});
    EXPECT_THAT(journal.entries(), ElementsAre("error -1"));
    EXPECT_EQ(toQString(Error::Aria2cNotFound), "could not find the downloader");
}

TEST_F(ScriptedRun, AStopBetweenRunsHoldsForOneStart)
{
    ScriptedAria2c const aria2c(root.path(), R"(touch ran; echo "FILE: $PWD/a.pkg")");

    handle.stop();

    EXPECT_EQ(handle.start(), paused);
    EXPECT_FALSE(exists(root / "ran"));
    EXPECT_EQ(handle.start(), DownloadResult::make_success((root / "a.pkg").string()));
}

TEST_F(ScriptedRun, RemovesAFileThatWasCompletedAfterTheCancel)
{
    ScriptedAria2c const aria2c(root.path(), R"(touch a.pkg; echo "FILE: $PWD/a.pkg"; echo '[#1 1B/1B(100%)]'; )"
                                                 + std::string(waitForGo)
                                                 + R"(echo "12/26 13:18:20 [NOTICE] Download complete: $PWD/a.pkg")");
    auto run = startScript();
    EXPECT_TRUE(test::waitUntil([&] { return completedBytes > 0; }));

    handle.stop_and_remove_artifact();
    test::writeFile(root / "go", "");

    EXPECT_EQ(run.get(), cancelled);
    EXPECT_FALSE(exists(root / "a.pkg"));
}

TEST_F(ScriptedRun, RestoresTheControlFileThatAFullDiskEmptied)
{
    ScriptedAria2c const aria2c(root.path(), R"(
        touch a.pkg; printf 'saved\0 progress' > a.pkg.aria2
        echo "FILE: $PWD/a.pkg"; echo '[#1 1B/2B(50%)]'
        )" + std::string(waitForGo) + R"(
        : > a.pkg.aria2; echo "FILE: $PWD/a.pkg"
        echo "12/26 13:18:20 [NOTICE] Download GID#e12a7c65d1f140ba not complete: $PWD/a.pkg"; exit 9)");
    auto run = startScript();
    EXPECT_TRUE(test::waitUntil([&] { return completedBytes > 0; }));
    auto const saved = test::readFile(root / "a.pkg.aria2");

    test::writeFile(root / "go", "");

    EXPECT_EQ(run.get(), DownloadResult{Error{9}});
    EXPECT_EQ(test::readFile(root / "a.pkg.aria2"), saved);
    EXPECT_TRUE(exists(root / "a.pkg"));
}

/// A download folder, and beside it a user's file with a control file, as if aria2c had left it there.
class ScriptedRunBesideAFile : public ScriptedRun
{
protected:
    ScriptedRunBesideAFile()
    {
        test::writeFile(outside, "the user's own");
        test::writeFile(outside.string() + ".aria2", "");
        create_directories(downloads);
    }

    void expectOutsideUntouched()
    {
        EXPECT_EQ(test::readFile(outside), "the user's own");
        EXPECT_EQ(test::readFile(outside.string() + ".aria2"), "");
    }

    path const downloads = root / "downloads";
    path const outside = root / "outside.pkg";
    DownloadHandle inFolder = handleFor("a.meta4", downloads);
};

TEST_F(ScriptedRunBesideAFile, ACancelRemovesOnlyWhatLiesInsideTheDownloadFolder)
{
    struct Case
    {
        char const* named;
        bool isInside;
    };
    for (auto const& [named, isInside] : {
             Case{"downloads/a.pkg", true},
             Case{"downloads/sub/../a.pkg", true},
             Case{"outside.pkg", false},
             Case{"downloads/../outside.pkg", false},
             Case{"downloads/planted/outside.pkg", false},
             Case{"downloads/linked.pkg", false},
         }) {
        SCOPED_TRACE(named);
        test::writeFile(downloads / "a.pkg", "partial");
        test::writeFile(downloads / "a.pkg.aria2", "progress");
        create_directories(downloads / "sub");
        boost::system::error_code ignored;
        create_directory_symlink(root.path(), downloads / "planted", ignored);
        create_symlink(outside, downloads / "linked.pkg", ignored);
        create_symlink(outside.string() + ".aria2", downloads / "linked.pkg.aria2", ignored);
        ScriptedAria2c const aria2c(root.path(), "echo \"FILE: $PWD/" + std::string(named) + "\"; exit 7");
        auto handle = handleFor("a.meta4", downloads);
        test::CapturedLog const log;

        EXPECT_EQ(handle.start(), DownloadResult{Error{7}});
        handle.stop_and_remove_artifact();

        EXPECT_EQ(journal.entries().back(), "removed");
        expectOutsideUntouched();
        EXPECT_EQ(exists(downloads / "a.pkg"), !isInside);
        EXPECT_EQ(exists(downloads / "a.pkg.aria2"), !isInside);
        EXPECT_TRUE(is_symlink(downloads / "linked.pkg") && is_symlink(downloads / "linked.pkg.aria2"));
        EXPECT_EQ(log.text().find("outside the download folder") != std::string::npos, !isInside);
    }
}

TEST_F(ScriptedRunBesideAFile, TakesAsItsDownloadOnlyAFileInsideTheDownloadFolder)
{
    struct Case
    {
        char const* named;
        bool isInside;
    };
    test::writeFile(downloads / "a.pkg", "complete");
    create_directory_symlink(root.path(), downloads / "planted");
    create_symlink(outside, downloads / "linked.pkg");
    for (auto const& [named, isInside] : {
             Case{"downloads/a.pkg", true},
             Case{"outside.pkg", false},
             Case{"downloads/../outside.pkg", false},
             Case{"downloads/planted/outside.pkg", false},
             Case{"downloads/linked.pkg", false},
         }) {
        SCOPED_TRACE(named);
        ScriptedAria2c const aria2c(root.path(), "echo \"FILE: $PWD/" + std::string(named) + "\"; exit 0");
        auto handle = handleFor("a.meta4", downloads);
        test::CapturedLog const log;

        auto const result = handle.start();

        EXPECT_EQ(result,
                  isInside ? DownloadResult::make_success((root / named).string()) : DownloadResult{Error::Unknown});
        EXPECT_EQ(log.text().find("outside the download folder") != std::string::npos, !isInside);
        expectOutsideUntouched();
    }
}

TEST_F(ScriptedRunBesideAFile, RepairsNoControlFileOutsideTheDownloadFolder)
{
    auto const notComplete = "echo \"12/26 13:18:20 [NOTICE] Download GID#e12a7c65d1f140ba not complete: $PWD/";
    for (auto const& turn : {
             // The unfinished file that aria2c names is not the one it worked on.
             std::string(notComplete) + "outside.pkg\"",
             // The control file has been made a link to an empty file elsewhere.
             "ln -sf \"$PWD/outside.pkg.aria2\" downloads/a.pkg.aria2; " + std::string(notComplete)
                 + "downloads/a.pkg\"",
         }) {
        SCOPED_TRACE(turn);
        boost::filesystem::remove(root / "running");
        boost::filesystem::remove(root / "go");
        boost::filesystem::remove(downloads / "a.pkg.aria2");
        test::writeFile(downloads / "a.pkg", "partial");
        test::writeFile(downloads / "a.pkg.aria2", "progress");
        ScriptedAria2c const aria2c(root.path(), R"(echo "FILE: $PWD/downloads/a.pkg"; echo '[#1 1B/2B(50%)]')"
                                                     + std::string("\n") + waitForGo + turn + "; exit 9");
        completedBytes = 0;
        test::CapturedLog const log;
        auto run = startScript(inFolder);
        EXPECT_TRUE(test::waitUntil([&] { return completedBytes > 0; }));

        test::writeFile(root / "go", "");

        EXPECT_EQ(run.get(), DownloadResult{Error{9}});
        expectOutsideUntouched();
        EXPECT_THAT(log.text(), testing::HasSubstr("outside the download folder"));
    }
}

TEST(ControlFileBackup, KeepsNoCopyOfWhatIsNoControlFile)
{
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        test::TemporaryRoot const root;
        auto const artifact = root / "Downloads/Quillon Delay.zip";
        auto const controlFile = artifact.string() + ".aria2";
        boost::filesystem::create_directories(artifact.parent_path());
        inTheWay.make(controlFile, maximumControlFileSize);
        ControlFileBackup backup(artifact.parent_path());

        backup.refresh(artifact.string());
        boost::filesystem::remove(controlFile);
        test::writeFile(controlFile, "");
        backup.repair(artifact.string());

        EXPECT_FALSE(boost::filesystem::exists(controlFile));
    }
}

TEST(Aria2cOutput, ReadsProgressAndPathsAndNothingElse)
{
    EXPECT_EQ(progressIn("[#2089b1 5242880B/10485760B(50%) CN:1 DL:1048576B]"), (Progress{5242880, 10485760}));
    EXPECT_EQ(progressIn("[#2089b1 8B/8B(100%) CN:0] [Checksum:#2089b1 2B/8B(25%)]"), (Progress{8, 8}));
    for (auto const* line : {"", "[#", "[#1 ", "[#1 5B]", "[#1 5B/7", "[#1 xB/7B", "[#1 5B/B", " [#1 5B/7B",
                             "[#1 99999999999999999999B/7B"}) {
        EXPECT_EQ(progressIn(line), std::nullopt) << line;
    }

    EXPECT_EQ(artifactPathIn("FILE: /a b/c.pkg\r"), "/a b/c.pkg");
    EXPECT_EQ(artifactPathIn("12/26 12:54:51 [NOTICE] Download complete: /FILE: é"), "/FILE: é");
    for (auto const* line : {"FILE:", " FILE: /a", "12:54:51 [NOTICE] Download complete: /a",
                             "12/26 12:54:51 [NOTICE] Downloading 1 item(s)"}) {
        EXPECT_EQ(artifactPathIn(line), std::nullopt) << line;
    }
}

} // namespace
} // namespace qv::aria2w
