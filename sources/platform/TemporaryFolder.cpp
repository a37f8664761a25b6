#include "platform/TemporaryFolder.h"

#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/TemporaryFolderHold.h"
#include "platform/files/Folder.h"
#include "platform/files/Trust.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constexpr auto variable = "TMPDIR";
constexpr auto folderPrefix = detail::temporaryFolderPrefix;
/// Each attempt but the first follows a start that removed the folder, just made, as one of an ended run.
constexpr int attemptsAtAHeldFolder = 10;
constexpr mode_t privateToUser = 0700;

std::nullopt_t refused(fs::path const& folder, std::string_view what, std::string_view reason)
{
    writeSystemLog(LogPriority::Error,
                   "Refused " + folder.string() + " as " + std::string(what) + ": " + std::string(reason));
    return std::nullopt;
}

std::optional<struct stat> linkStatusOf(fs::path const& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

/// What the user may do about a folder that is there but may not be used: make way for one of their own.
constexpr auto makeWay = "Move it aside, and Portavo makes a folder of your own there when it starts again.";

/// What the system said of a folder that could not be had, and what the user may do about it.
TemporaryFolderRefusal whatTheSystemSays(int error)
{
    switch (error) {
    case ENOENT:
        return {"it leads to no folder",
                "Make the folder that its link leads to, or remove the link, then start Portavo again."};
    case ENOSPC:
    case EDQUOT:
        return {std::strerror(error), "Make room on its disk, then start Portavo again."};
    default:
        return {std::strerror(error), "Check that you may enter it and write in it, then start Portavo again."};
    }
}

/// Whether a folder of another user, whom we may not trust with what we put in it, is at `status`.
bool isFolderOfAnotherUser(struct stat const& status)
{
    return S_ISDIR(status.st_mode) && trustOf(ownershipOf(status)) == Trust::WrongOwner;
}

/// What is wrong with the link or folder at `level`, by whose hands, or nothing when it is ours or root's and a link of
/// ours leads to nothing of another user.
std::optional<std::string> ofAnotherUser(fs::path const& level, struct stat const& status)
{
    if (!S_ISLNK(status.st_mode)) {
        return isFolderOfAnotherUser(status)
                   ? std::optional<std::string>("is a folder of another user, who could change "
                                                "what is put in it")
                   : std::nullopt;
    }
    if (!mayFollow(ownershipOf(status))) {
        return "is a link of another user, who could turn it elsewhere at any time";
    }
    struct stat target = {};
    return ::stat(level.c_str(), &target) == 0 && isFolderOfAnotherUser(target)
               ? std::optional<std::string>("leads to a folder of another user, who could change what is put in it")
               : std::nullopt;
}

/// Why the walk to `folder` would not enter it: the first link or folder of another user on the way, the folder itself
/// included, or else what the system says. Looked at again for the words alone.
TemporaryFolderRefusal whyNotEntered(fs::path const& folder, int error)
{
    if (error == ENOTDIR) {
        return {"it is no folder", makeWay};
    }
    if (error != EACCES) {
        return whatTheSystemSays(error);
    }
    constexpr auto keepItWhereOnlyYouMayChangeTheWay =
        "Keep the Portavo folder where only you and the administrator may change the folders and links that lead to it.";
    fs::path level;
    for (auto const& name : folder) {
        level /= name;
        auto const status = linkStatusOf(level);
        if (!status) {
            break;
        }
        auto const what = ofAnotherUser(level, *status);
        if (!what) {
            continue;
        }
        if (level != folder) {
            return {level.string() + " on the way to it " + *what, keepItWhereOnlyYouMayChangeTheWay};
        }
        if (!S_ISLNK(status->st_mode)) {
            return {"it " + *what, makeWay};
        }
        return {"it " + *what, mayFollow(ownershipOf(*status))
                                   ? "Point the link at a folder of your own, or remove it, and Portavo makes a folder "
                                     "of your own there when it starts again."
                                   : "Remove the link, and Portavo makes a folder of your own there when it starts "
                                     "again."};
    }
    // A missing folder is made only in one that nobody else may write in, or whatever they put in its place is used.
    struct stat holder = {};
    if (!linkStatusOf(folder) && ::stat(folder.parent_path().c_str(), &holder) == 0) {
        auto const trust = trustOf(ownershipOf(holder));
        if (trust != Trust::WrongOwner && !mayFill(trust)) {
            auto const where = folder.parent_path().string();
            return {where
                        + ", which is to hold it, may be written in by others than you, who could replace what "
                          "Portavo puts there",
                    "Let only yourself write in " + where + " (chmod go-w), then start Portavo again."};
        }
    }
    // The kernel would get there, so the walk refused a link or a folder of another user that a link led to.
    if (::access(folder.c_str(), X_OK) == 0) {
        return {"a link or a folder of another user leads to it, and they could turn it elsewhere at any time",
                keepItWhereOnlyYouMayChangeTheWay};
    }
    return whatTheSystemSays(error);
}

/// Why a folder with this verdict may not be filled, or nothing when it may.
std::optional<TemporaryFolderRefusal> whyNotFilled(Trust trust)
{
    if (mayFill(trust)) {
        return std::nullopt;
    }
    if (trust == Trust::WrongOwner) {
        return TemporaryFolderRefusal{"it is a folder of another user, who could change what is put in it", makeWay};
    }
    return TemporaryFolderRefusal{"others than you may write in it, and could replace what Portavo puts there",
                                  "Let only yourself write in it (chmod 700), or set its sticky bit as the system's "
                                  "/tmp has (chmod 1777), then start Portavo again."};
}

/// The folder at `path`, made private to the user when it is missing, reached as `Folder::open` reaches one: a link on
/// the way, the folder itself included, is followed when `mayFollow` lets us, and what it leads to is judged.
std::optional<Folder> placeAt(fs::path const& path, TemporaryFolderRefusal& refusal)
{
    auto place = Folder::open(path);
    if (!place && errno == ENOENT) {
        place = Folder::make(path, privateToUser);
    }
    if (!place) {
        refusal = whyNotEntered(path, errno);
        return std::nullopt;
    }
    struct stat status = {};
    if (::fstat(place->descriptor(), &status) != 0) {
        refusal = whatTheSystemSays(errno);
        return std::nullopt;
    }
    if (auto why = whyNotFilled(trustOf(ownershipOf(status)))) {
        refusal = std::move(*why);
        return std::nullopt;
    }
    return place;
}

/// A fresh private folder in the root's "/tmp", made private to the user when it is missing. A shared, sticky one,
/// such as the system's own, is taken as it is: the sticky bit keeps others from replacing what we make in it.
std::optional<LastingFolder> makeFresh(TemporaryFolderRefusal& refusal)
{
    constexpr auto what = "the place of the temporary folders";
    auto const folder = systemPath("/tmp");
    boost::system::error_code ignored;
    fs::create_directories(root(), ignored);
    auto const place = placeAt(folder, refusal);
    if (!place) {
        return refused(folder, what, refusal.reason);
    }
    for (int attempt = 0; attempt < attemptsAtAHeldFolder; ++attempt) {
        auto made = place->makePrivate(std::string(folderPrefix));
        if (!made) {
            refusal = whatTheSystemSays(errno);
            return refused(folder, what, refusal.reason);
        }
        if (auto lock = detail::holdFreshFolder(folder / made->first)) {
            return LastingFolder{folder / made->first, std::move(*lock)};
        }
    }
    refusal = {"each folder that Portavo made in it was removed at once", "Start Portavo again."};
    return refused(folder, what, refusal.reason);
}

} // namespace

std::optional<TemporaryFolder> TemporaryFolder::make()
{
    TemporaryFolderRefusal ignored;
    return make(ignored);
}

std::optional<TemporaryFolder> TemporaryFolder::make(TemporaryFolderRefusal& refusal)
{
    auto folder = makeFresh(refusal);
    if (!folder) {
        return std::nullopt;
    }
    auto const* previous = std::getenv(variable);
    auto previousVariable = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv(variable, folder->path.c_str(), 1);
    return TemporaryFolder(std::move(*folder), std::move(previousVariable));
}

std::optional<LastingFolder> TemporaryFolder::makeLasting()
{
    TemporaryFolderRefusal ignored;
    return makeFresh(ignored);
}

TemporaryFolder::TemporaryFolder(LastingFolder folder, std::optional<std::string> previousVariable)
    : m_path(std::move(folder.path))
    , m_previousVariable(std::move(previousVariable))
    , m_lock(std::move(folder.lock))
{
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
    , m_previousVariable(std::move(other.m_previousVariable))
    , m_lock(std::move(other.m_lock))
{
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_path.empty()) {
        return;
    }
    boost::system::error_code ignored;
    fs::remove_all(m_path, ignored);
    if (auto const* named = std::getenv(variable); named && named == m_path.string()) {
        if (m_previousVariable) {
            ::setenv(variable, m_previousVariable->c_str(), 1);
        } else {
            ::unsetenv(variable);
        }
    }
}

std::optional<fs::path> temporaryFolder()
{
    auto const* named = std::getenv(variable);
    if (named == nullptr) {
        return std::nullopt;
    }
    fs::path folder(named);
    if (folder.parent_path() != systemPath("/tmp") || !folder.filename().string().starts_with(folderPrefix)) {
        return std::nullopt;
    }
    auto const status = linkStatusOf(folder);
    return status && detail::isOursAlone(*status) ? std::optional(std::move(folder)) : std::nullopt;
}

std::optional<fs::path> privateFolder(fs::path const& folder)
{
    constexpr auto what = "a folder of ours alone";
    boost::system::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    TemporaryFolderRefusal refusal;
    auto const place = placeAt(folder, refusal);
    if (!place) {
        return refused(folder, what, refusal.reason);
    }
    struct stat status = {};
    if (::fstat(place->descriptor(), &status) != 0) {
        return refused(folder, what, std::strerror(errno));
    }
    if (status.st_uid != ::geteuid() || !onlyTrustedMayWrite(trustOf(ownershipOf(status)))) {
        return refused(folder, what,
                       status.st_uid != ::geteuid() ? "it belongs to another user" : "others may add names to it");
    }
    if (!isPrivate(ownershipOf(status)) && !place->setMode(privateToUser)) {
        return refused(folder, what, std::strerror(errno));
    }
    return folder;
}

} // namespace qv::platform
