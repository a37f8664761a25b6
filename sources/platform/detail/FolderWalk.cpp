#include "platform/detail/FolderWalk.h"

#include "platform/SystemLog.h"
#include "platform/Volumes.h"
#include "platform/files/Trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <concepts>
#include <deque>
#include <optional>

namespace qv::platform::detail {

namespace fs = boost::filesystem;

namespace {

/// As many links as the kernel passes through on one path before it takes them for a loop.
constexpr int linksOnOnePath = 40;
constexpr unsigned writableByOthers = S_IWGRP | S_IWOTH;

/// The folder, unless it belongs to another user: then nothing, EACCES and a line in the system log that names the
/// path that `pathOfFolder` gives. Whoever passes it changes nothing of it. On a volume that keeps no owners the owner
/// that a folder shows is the mount's, the same for all of them, and there is no link that its owner could turn, so
/// such a folder is entered, and what is reached is judged as what lies on such a volume.
FileDescriptor enterable(FileDescriptor folder, std::invocable auto const& pathOfFolder)
{
    auto const trust = folder ? trustOf(folder) : std::nullopt;
    if (!trust) {
        return {};
    }
    if (*trust == Trust::WrongOwner && keepsOwnersAndLinks(fileSystemKind(folder))) {
        writeSystemLog(LogPriority::Error,
                       fs::path(pathOfFolder()).string() + " is a folder of another user: not entered");
        errno = EACCES;
        return {};
    }
    return folder;
}

/// Whether we may put something in the folder, as `mayFill` says: otherwise EACCES and a line in the system log. One
/// that others may write in is left as it is: closing it would keep whatever they put there meanwhile.
bool fillable(FileDescriptor const& folder, std::invocable auto const& pathOfFolder)
{
    auto const trust = trustOf(folder);
    if (!trust) {
        return false;
    }
    if (!mayFill(*trust)) {
        writeSystemLog(LogPriority::Error,
                       fs::path(pathOfFolder()).string() + " is a folder that others may write in: not filled");
        errno = EACCES;
        return false;
    }
    return true;
}

/// Walks a path one name at a time through the folder reached so far, as the kernel would, but follows a link only
/// when `mayFollow` lets us. Each link is examined and read through a descriptor of the link itself, so the
/// link that is followed is the one whose owner was checked, even when it is swapped meanwhile. Each name is taken
/// once, so the walk is as long as the path and the links that it follows.
class Walk
{
public:
    Walk(fs::path const& path, Use use)
        : m_walked(path.has_root_directory() ? "/" : "")
        , m_empty(path.empty())
        , m_use(use)
    {
        auto const steps = stepsOf(path.native());
        m_pending.assign(steps.begin(), steps.end());
    }

    FileDescriptor toFolder() { return walk(std::nullopt); }

    /// Creates the names of the path itself from the first one that is missing on, with `mode`.
    FileDescriptor toFolderMaking(unsigned mode) { return walk(mode); }

private:
    FileDescriptor walk(std::optional<unsigned> making)
    {
        if (m_empty) {
            return failWith(ENOENT);
        }
        auto folder = enterable(FileDescriptor::open(m_walked.empty() ? "." : "/", folderFlags),
                                [this] { return m_walked.empty() ? fs::path(".") : m_walked; });
        while (folder && !m_pending.empty()) {
            auto name = std::move(m_pending.front());
            m_pending.pop_front();
            auto const ofThePath = m_fromLinks == 0;
            if (!ofThePath) {
                --m_fromLinks;
            }
            auto next = step(folder, name);
            // What a link leads to is its maker's to provide: only the path that was asked for is ours to create.
            if (!next && errno == ENOENT && making && ofThePath) {
                m_pending.push_front(std::move(name));
                return makeFolders(folder, {m_pending.begin(), m_pending.end()}, *making);
            }
            folder = std::move(next);
        }
        if (folder && m_use == Use::Fill && !fillable(folder, [this] { return m_walked; })) {
            return {};
        }
        return folder;
    }

    FileDescriptor step(FileDescriptor const& folder, std::string const& name)
    {
        if (name == "..") {
            m_walked = m_walked.parent_path();
            return enterable(FileDescriptor(::openat(folder.get(), "..", folderFlags)), [this] { return m_walked; });
        }
        FileDescriptor next(::openat(folder.get(), name.c_str(), folderFlags | O_NOFOLLOW));
        if (next || (errno != ELOOP && errno != ENOTDIR)) {
            m_walked /= name;
            return next ? enterable(std::move(next), [this] { return m_walked; }) : std::move(next);
        }
        auto const notAFolder = errno;
        FileDescriptor const link(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat status = {};
        if (!link || ::fstat(link.get(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return failWith(notAFolder);
        }
        return follow(folder, link, ownershipOf(status), m_walked / name);
    }

    FileDescriptor follow(FileDescriptor const& folder, FileDescriptor const& link, Ownership const& ownership,
                          fs::path const& path)
    {
        if (!mayFollow(ownership)) {
            writeSystemLog(LogPriority::Error, path.string() + " is a link of another user: not followed");
            return failWith(EACCES);
        }
        if (++m_links > linksOnOnePath) {
            return failWith(ELOOP);
        }
        std::array<char, PATH_MAX> text{};
        auto const length = ::readlinkat(link.get(), "", text.data(), text.size());
        if (length < 0) {
            return {};
        }
        if (length == 0 || static_cast<std::size_t>(length) == text.size()) {
            return failWith(length == 0 ? ENOENT : ENAMETOOLONG);
        }
        std::string_view const target(text.data(), static_cast<std::size_t>(length));
        auto const steps = stepsOf(target);
        m_pending.insert(m_pending.begin(), steps.begin(), steps.end());
        m_fromLinks += steps.size();
        if (target.front() == '/') {
            m_walked = "/";
            return enterable(FileDescriptor::open("/", folderFlags), [] { return fs::path("/"); });
        }
        return FileDescriptor(::openat(folder.get(), ".", folderFlags));
    }

    static FileDescriptor failWith(int error)
    {
        errno = error;
        return {};
    }

    std::deque<std::string> m_pending;
    /// How many of the pending names, at the front, come from the links followed.
    std::size_t m_fromLinks = 0;
    /// Where the walk is, for the log alone.
    fs::path m_walked;
    bool m_empty;
    Use m_use;
    int m_links = 0;
};

} // namespace

FileDescriptor makeFolders(FileDescriptor const& from, std::vector<std::string> const& names, unsigned mode)
{
    FileDescriptor folder(::openat(from.get(), ".", folderFlags));
    for (auto const& name : names) {
        if (!folder) {
            break;
        }
        if (name == "..") {
            errno = EINVAL;
            return {};
        }
        auto const pathOfNext = [&] { return pathOf(folder.get()) / name; };
        FileDescriptor next(::openat(folder.get(), name.c_str(), folderFlags | O_NOFOLLOW));
        if (!next && errno == ENOENT) {
            if (!fillable(folder, [&] { return pathOf(folder.get()); })) {
                return {};
            }
            if (::mkdirat(folder.get(), name.c_str(), mode & ~writableByOthers) != 0 && errno != EEXIST) {
                return {};
            }
            next = FileDescriptor(::openat(folder.get(), name.c_str(), folderFlags | O_NOFOLLOW));
        }
        folder = enterable(std::move(next), pathOfNext);
    }
    return folder && fillable(folder, [&] { return pathOf(folder.get()); }) ? std::move(folder) : FileDescriptor();
}

std::vector<std::string> stepsOf(std::string_view text, std::size_t most)
{
    std::vector<std::string> steps;
    while (!text.empty() && steps.size() <= most) {
        auto const end = std::min(text.find('/'), text.size());
        if (auto const step = text.substr(0, end); !step.empty() && step != ".") {
            steps.emplace_back(step);
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return steps;
}

/// Where a descriptor leads, for the log alone.
fs::path pathOf(int descriptor)
{
    std::array<char, PATH_MAX> text{};
    auto const length =
        ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), text.data(), text.size() - 1);
    return length > 0 ? fs::path(std::string(text.data(), static_cast<std::size_t>(length))) : fs::path();
}

FileDescriptor walkToFolder(fs::path const& path, Use use)
{
    return Walk(path, use).toFolder();
}

FileDescriptor walkToFolderMaking(fs::path const& path, unsigned mode)
{
    return Walk(path, Use::Fill).toFolderMaking(mode);
}

} // namespace qv::platform::detail
