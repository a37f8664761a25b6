#include "platform/TemporaryFolderSweep.h"

#include "platform/Root.h"
#include "platform/TemporaryFolder.h"
#include "platform/detail/TemporaryFolderHold.h"
#include "platform/process/Process.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using test::ScopedEnvironment;

constexpr uid_t anotherUser = 65534;

/// Whether somebody holds the folder's lock, asked as a later start would.
bool isHeld(fs::path const& folder)
{
    FileDescriptor const opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened && ::flock(opened.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

/// A run in a process of its own, which makes its temporary folder and puts a file in it.
class RunOfItsOwn
{
public:
    RunOfItsOwn()
    {
        std::array<int, 2> report{};
        std::array<int, 2> hold{};
        EXPECT_EQ(::pipe(report.data()), 0);
        EXPECT_EQ(::pipe(hold.data()), 0);
        m_process = ::fork();
        if (m_process == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            auto const folder = TemporaryFolder::make();
            std::string const path = folder ? folder->path().string() : "";
            test::writeFile(path + "/work", "work");
            std::ignore = ::write(report[1], path.data(), path.size());
            ::close(report[1]);
            char ignored = 0;
            std::ignore = ::read(hold[0], &ignored, 1);
            // Gone without a word, as a process that is killed: nothing of ours runs.
            ::kill(::getpid(), SIGKILL);
        }
        ::close(report[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        std::array<char, 4096> buffer{};
        auto const length = ::read(report[0], buffer.data(), buffer.size());
        ::close(report[0]);
        m_folder = std::string(buffer.data(), length > 0 ? static_cast<std::size_t>(length) : 0);
    }

    RunOfItsOwn(RunOfItsOwn const&) = delete;
    RunOfItsOwn& operator=(RunOfItsOwn const&) = delete;
    ~RunOfItsOwn() { kill(); }

    [[nodiscard]] fs::path const& folder() const { return m_folder; }

    void kill()
    {
        if (m_process > 0) {
            ::close(m_hold);
            ::waitpid(m_process, nullptr, 0);
            m_process = 0;
        }
    }

private:
    pid_t m_process = 0;
    int m_hold = -1;
    fs::path m_folder;
};

/// The root's "/tmp" shared and sticky, as the system's own.
class TemporaryFolderSweep : public testing::Test
{
protected:
    TemporaryFolderSweep()
    {
        fs::create_directory(place);
        fs::permissions(place, fs::perms(01777));
    }

    /// A folder such as an earlier version made for each run, with nothing to hold it.
    fs::path unheldFolder(std::string const& name, fs::perms mode = fs::owner_all) const
    {
        auto const folder = place / name;
        test::writeFile(folder / "left/behind", "");
        fs::permissions(folder, mode);
        return folder;
    }

    ScopedEnvironment variable{"TMPDIR", std::nullopt};
    test::TemporaryRoot root;
    fs::path place = root / "tmp";
};

TEST_F(TemporaryFolderSweep, RemovesTheFoldersOfEndedRunsAndWhatNobodyHoldsAnyMore)
{
    std::vector<fs::path> ended;
    for (int killed = 0; killed < 3; ++killed) {
        RunOfItsOwn run;
        ended.push_back(run.folder());
    }
    ended.push_back(unheldFolder("Portavo-Xy12ab"));

    auto const ours = TemporaryFolder::make();
    RunOfItsOwn living;
    auto lasting = TemporaryFolder::makeLasting();
    auto handed = TemporaryFolder::makeLasting();
    ASSERT_TRUE(ours && lasting && handed);
    auto const release = root / "release";
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    ASSERT_TRUE(
        startDetached("/bin/sh", {"-c", R"(exec >/dev/null 2>&1; read line <"$0")", release.string()}, handed->lock));
    handed->lock.close();
    ASSERT_TRUE(isHeld(handed->path)) << "by the program that it was handed to";

    std::vector<fs::path> const inUse{ours->path(), living.folder(), lasting->path, handed->path};
    for (auto const& folder : inUse) {
        test::writeFile(folder / "in use", "");
    }

    auto const target = root / "target";
    test::writeFile(target / "ours", "");
    fs::permissions(target, fs::owner_all);
    struct NotOurs
    {
        char const* what;
        fs::path path;
    };
    std::vector<NotOurs> const others{
        {"a folder of another user", unheldFolder("Portavo-Theirs")},
        {"a link to a folder of ours", place / "Portavo-Linked"},
        {"a folder of ours that others may enter", unheldFolder("Portavo-OpenUp", fs::perms(0755))},
        {"a file", test::writeFile(place / "Portavo-AFile1", "")},
        {"a name that no run of ours makes", unheldFolder("Portavo-cache-1")},
    };
    ASSERT_EQ(::chown(others[0].path.c_str(), anotherUser, anotherUser), 0);
    fs::create_symlink(target, others[1].path);

    removeTemporaryFoldersOfEndedRuns();

    for (auto const& folder : ended) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder))) << folder;
    }
    for (auto const& folder : inUse) {
        EXPECT_TRUE(fs::exists(folder / "in use")) << folder;
    }
    for (auto const& [what, path] : others) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
    }
    EXPECT_TRUE(fs::exists(others[0].path / "left/behind")) << "what another user made stays as it is";
    EXPECT_TRUE(fs::exists(target / "ours")) << "a link is not followed";

    std::ofstream(release.string()) << "done\n";
    ASSERT_TRUE(test::waitUntil([&] { return !isHeld(handed->path); }));
    lasting->lock.close();
    living.kill();

    removeTemporaryFoldersOfEndedRuns();

    EXPECT_FALSE(fs::exists(handed->path)) << "the program that it was handed to has ended";
    EXPECT_FALSE(fs::exists(lasting->path));
    EXPECT_FALSE(fs::exists(living.folder()));
    EXPECT_TRUE(fs::exists(ours->path() / "in use"));
    EXPECT_EQ(std::count_if(fs::directory_iterator(place), {}, [](auto const&) { return true; }), 1 + others.size());
}

/// A start that removes what nobody holds, while another makes its folder, must find that one held, or it must make
/// another when its first was removed before it held it.
TEST_F(TemporaryFolderSweep, NeverRemovesAFolderThatAnotherStartIsMaking)
{
    constexpr int runs = 2000;
    std::atomic<bool> making = true;
    std::thread sweeping([&] {
        while (making) {
            removeTemporaryFoldersOfEndedRuns();
        }
    });
    int lost = 0;
    for (int run = 0; run < runs; ++run) {
        auto const folder = TemporaryFolder::makeLasting();
        if (!folder || !fs::is_directory(folder->path) || !isHeld(folder->path)) {
            ++lost;
        }
    }
    making = false;
    sweeping.join();
    EXPECT_EQ(lost, 0);
}

/// Whether a process waits for the lock of the file or folder with that inode, as the kernel lists its locks.
bool isAwaited(ino_t inode)
{
    std::istringstream lines(test::readFile("/proc/locks"));
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" -> ") != std::string::npos
            && line.find(":" + std::to_string(inode) + " ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// The start that is removing the folder holds it; the one that made it waits, and must then see it gone.
TEST_F(TemporaryFolderSweep, AFolderRemovedWhileItsMakerWaitedForItIsNotTaken)
{
    auto const folder = place / "Portavo-Making";
    fs::create_directory(folder);
    fs::permissions(folder, fs::owner_all);
    FileDescriptor const sweeping(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(detail::lockUnlessHeld(sweeping.get()));
    struct stat status = {};
    ASSERT_EQ(::fstat(sweeping.get(), &status), 0);

    auto making = std::async(std::launch::async, [&] { return detail::holdFreshFolder(folder); });
    ASSERT_TRUE(test::waitUntil([&] { return isAwaited(status.st_ino); }));
    fs::remove(folder);
    ::flock(sweeping.get(), LOCK_UN);

    EXPECT_EQ(making.get(), std::nullopt);
}

/// Once a start has removed a folder that its maker had not held yet, another user may make one under its name in a
/// shared "/tmp" before the maker opens it, to have the run put its files where they can change them.
TEST_F(TemporaryFolderSweep, WhatIsUnderTheNameOnceTheFolderWentIsNotTaken)
{
    auto const ours = place / "Portavo-Elsewhere";
    fs::create_directory(ours);
    fs::permissions(ours, fs::owner_all);
    struct Replacement
    {
        char const* what;
        std::function<void(fs::path const&)> make;
    };
    std::vector<Replacement> const replacements{
        {"a folder of another user that anybody may enter",
         [](fs::path const& folder) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::all_all);
             ASSERT_EQ(::chown(folder.c_str(), anotherUser, anotherUser), 0);
         }},
        {"a link to a folder of ours", [&](fs::path const& folder) { fs::create_directory_symlink(ours, folder); }},
    };
    for (auto const& [what, make] : replacements) {
        SCOPED_TRACE(what);
        auto const folder = place / "Portavo-Taken";
        make(folder);

        EXPECT_EQ(detail::holdFreshFolder(folder), std::nullopt);
        EXPECT_FALSE(isHeld(ours));
        fs::remove(folder);
    }
}

} // namespace
} // namespace qv::platform
