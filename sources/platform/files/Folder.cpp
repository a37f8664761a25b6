/*
 * Reaches files and folders through open descriptors, so that a name is resolved in the folder
 * that is held open rather than by walking its whole path again. Functions that take a path either
 * walk to the folder or first split off the last name, open the folder that holds it, and go on
 * with that name alone. The others work on one name at a time relative to `m_descriptor`, mostly
 * with the kernel's "at" calls and without following a link. New content gets a random name first,
 * and file contents reach their final name only by a rename. Failures come back as an empty result
 * or false, with the reason left in `errno`, so clean-up after a failure must not disturb it.
 */
#include "platform/files/Folder.h"

#include "platform/SystemLog.h"
#include "platform/detail/FolderWalk.h"
#include "platform/detail/SparseCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

using detail::folderFlags;
constexpr unsigned privateToUs = 0700;
// Bounds the retries of both `makePrivate` and `writeFile`. Only a collision, or a new folder that
// vanished, uses up an attempt; other errors end the loop at once.
constexpr int attemptsAtAFreshName = 100;
constexpr std::size_t randomNameDigits = 12;
// Added to every open in `openFile`. O_NONBLOCK keeps the open of a pipe from waiting for its
// other end, O_NOCTTY keeps a terminal from becoming ours, and O_CLOEXEC keeps the descriptor out
// of programs that we start.
constexpr int fileFlags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

// Never yields `EntryKind::Missing`, since a mode exists only for something that was found;
// `entry` reports that case itself.
EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return EntryKind::File;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::Folder;
    }
    return S_ISLNK(mode) ? EntryKind::Link : EntryKind::Special;
}

/// The names of a relative path, one folder each. ".." would lead out of the folder below which they lie.
std::optional<std::vector<std::string>> namesOf(fs::path const& relative)
{
    auto names = detail::stepsOf(relative.native());
    // Refuses ".." wherever it stands, so "a/../b" fails too although it would end up inside: what
    // ".." leads to depends on the folders on disk, not on the text.
    if (relative.has_root_path() || std::ranges::find(names, "..") != names.end()) {
        errno = EINVAL;
        return std::nullopt;
    }
    return names;
}

// Gives no promise that the name is free. Callers must create it with a call that fails with
// EEXIST when it is taken, and then ask for another. Twelve hexadecimal digits make 48 random
// bits, so that is rare.
std::string freshName(std::string const& prefix)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    // One generator for each thread, so that concurrent callers need no lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, digits.size() - 1);
    auto name = prefix;
    for (std::size_t i = 0; i < randomNameDigits; ++i) {
        name += digits[pick(generator)];
    }
    return name;
}

/// Keeps the first error of a sequence of steps in `errno`, whatever the later clean-up steps do to it.
class PreservedError
{
public:
    // Must be constructed before the first clean-up call, while `errno` still holds the error to
    // report; the destructor puts it back at the end of the scope.
    PreservedError()
        : m_error(errno)
    {
    }
    ~PreservedError() { errno = m_error; }

    PreservedError(PreservedError const&) = delete;
    PreservedError& operator=(PreservedError const&) = delete;

private:
    int m_error;
};

} // namespace

Folder::Folder(FileDescriptor descriptor)
    : m_descriptor(std::move(descriptor))
{
}

std::optional<Folder> Folder::open(fs::path const& path)
{
    auto descriptor = detail::walkToFolder(path, detail::Use::Pass);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<Folder> Folder::openToFill(fs::path const& path)
{
    auto descriptor = detail::walkToFolder(path, detail::Use::Fill);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<Folder> Folder::make(fs::path const& path, unsigned mode)
{
    // "a/new/../b" is "a/b", whatever "a" leads to, rather than a new folder beside "b".
    auto descriptor = detail::walkToFolderMaking(path.lexically_normal(), mode);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

// Splits by text alone, before anything is opened: "a/b" gives "a" and "b", "/b" gives "/" and
// "b", and a bare "b" gives "." and "b". The function passed as `open` decides how strictly the
// folder is checked.
std::optional<std::pair<Folder, std::string>> Folder::openParent(fs::path const& path,
                                                                 std::optional<Folder> (*open)(fs::path const&))
{
    auto const& text = path.native();
    auto const end = text.find_last_not_of('/');
    // "/", or a name with a separator after it, names a folder.
    if (end == std::string::npos || end + 1 != text.size()) {
        // For "a/", `end` is 0 while the size is 2, so it is refused as a folder. An empty path
        // also finds no character, but gets ENOENT, as the kernel answers for one.
        errno = text.empty() ? ENOENT : EISDIR;
        return std::nullopt;
    }
    auto const separator = text.rfind('/', end);
    auto name = separator == std::string::npos ? text : text.substr(separator + 1);
    if (name == "." || name == "..") {
        errno = EISDIR;
        return std::nullopt;
    }
    // A separator at 0 needs its own case, because the text before it is empty and would no longer
    // mean the root.
    auto const parent = separator == std::string::npos ? std::string(".")
                        : separator == 0               ? std::string("/")
                                                       : text.substr(0, separator);
    auto folder = open(parent);
    return folder ? std::optional(std::pair(std::move(*folder), std::move(name))) : std::nullopt;
}

std::optional<std::pair<Folder, std::string>> Folder::openParent(fs::path const& path)
{
    return openParent(path, &Folder::open);
}

std::optional<std::pair<Folder, std::string>> Folder::openParentToFill(fs::path const& path)
{
    return openParent(path, &Folder::openToFill);
}

FileDescriptor Folder::openFileAt(fs::path const& path, int flags)
{
    // Links are treated differently on the two halves of the path: those on the way to the folder
    // may be followed, but one in the place of the file itself is refused by `openFile`.
    auto const parent = openParent(path);
    return parent ? parent->first.openFile(parent->second, flags) : FileDescriptor();
}

FileDescriptor Folder::openFileAt(fs::path const& path)
{
    return openFileAt(path, O_RDONLY);
}

FileDescriptor Folder::openFileAtForWriting(fs::path const& path)
{
    return openFileAt(path, O_WRONLY);
}

FileDescriptor Folder::openFile(std::string const& name) const
{
    return openFile(name, O_RDONLY);
}

FileDescriptor Folder::openFileForWriting(std::string const& name) const
{
    return openFile(name, O_WRONLY);
}

FileDescriptor Folder::openFile(std::string const& name, int flags) const
{
    FileDescriptor file(::openat(m_descriptor.get(), name.c_str(), flags | fileFlags));
    if (!file && errno == ELOOP) {
        writeSystemLog(LogPriority::Error,
                       (detail::pathOf(m_descriptor.get()) / name).string() + " is a link: not followed");
        // Set again because writing the log line may have changed it, and callers rely on it to
        // tell a link from other failures.
        errno = ELOOP;
    }
    // The type is taken from the open descriptor, not from the name, so it describes exactly what
    // was opened even if the name is replaced meanwhile.
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    // Read and written as a file is, waiting for the disk.
    ::fcntl(file.get(), F_SETFL, 0);
    return file;
}

bool Folder::makePipe(std::string const& name, unsigned mode) const
{
    return ::mkfifoat(m_descriptor.get(), name.c_str(), mode) == 0;
}

FileDescriptor Folder::openPipeForWriting(std::string const& name) const
{
    FileDescriptor pipe(
        ::openat(m_descriptor.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status = {};
    if (!pipe || ::fstat(pipe.get(), &status) != 0) {
        return {};
    }
    // A regular file under this name would open for writing just as well, so only this check keeps
    // the caller from writing into one. Unlike `openFile`, the descriptor stays non-blocking: a
    // write to a full pipe fails with EAGAIN instead of waiting.
    if (!S_ISFIFO(status.st_mode)) {
        errno = EINVAL;
        return {};
    }
    return pipe;
}

// `name` must be a single name, since O_NOFOLLOW guards only the last part of what is opened. That
// is why `openBelow` comes here once for each step. "." gives a second descriptor of this folder,
// and `removeTree` passes ".." to climb back up.
std::optional<Folder> Folder::child(std::string const& name) const
{
    FileDescriptor descriptor(::openat(m_descriptor.get(), name.c_str(), folderFlags | O_NOFOLLOW));
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<Folder> Folder::openBelow(fs::path const& relative) const
{
    auto const names = namesOf(relative);
    if (!names) {
        return std::nullopt;
    }
    // Starts from a descriptor of its own, so the result never shares ours. After a step fails,
    // the remaining ones are skipped, which leaves `errno` as that step set it.
    auto folder = child(".");
    for (auto const& name : *names) {
        if (folder) {
            folder = folder->child(name);
        }
    }
    return folder;
}

std::optional<Folder> Folder::makeBelow(fs::path const& relative, unsigned mode) const
{
    auto const names = namesOf(relative);
    if (!names) {
        return std::nullopt;
    }
    auto descriptor = detail::makeFolders(m_descriptor, *names, mode);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<std::pair<std::string, Folder>> Folder::makePrivate(std::string const& prefix) const
{
    for (int attempt = 0; attempt < attemptsAtAFreshName; ++attempt) {
        auto name = freshName(prefix);
        // The mode is given at creation, so there is no moment at which others could enter the
        // folder.
        if (::mkdirat(m_descriptor.get(), name.c_str(), privateToUs) == 0) {
            if (auto folder = child(name)) {
                return std::pair(std::move(name), std::move(*folder));
            }
            // Gone before it could be opened, and perhaps replaced: a start that removes the temporary folders held
            // by nobody took it.
            if (errno != ENOENT && errno != ELOOP && errno != ENOTDIR) {
                return std::nullopt;
            }
            continue;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Entry> Folder::entry(std::string const& name) const
{
    struct stat status = {};
    if (::fstatat(m_descriptor.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        // Keeps "not there" apart from "cannot tell": a missing name is a successful answer with
        // the default `Entry`, and any other error gives nothing. `remove` depends on this to
        // count a missing name as removed.
        return errno == ENOENT ? std::optional(Entry{}) : std::nullopt;
    }
    return Entry{.kind = kindOf(status.st_mode),
                 .mode = status.st_mode & ALLPERMS,
                 .hardLinks = status.st_nlink,
                 .device = status.st_dev,
                 .inode = status.st_ino,
                 .owner = status.st_uid,
                 .group = status.st_gid};
}

std::optional<std::vector<std::string>> Folder::names() const
{
    // The stream owns a descriptor of its own, so that reading it leaves ours where it was.
    FileDescriptor own(::openat(m_descriptor.get(), ".", folderFlags));
    std::unique_ptr<DIR, int (*)(DIR*)> stream(own ? ::fdopendir(own.get()) : nullptr, ::closedir);
    if (!stream) {
        return std::nullopt;
    }
    // From here on `closedir` closes the descriptor. Released only once the stream exists:
    // earlier, a failed `fdopendir` would leak it, and without the release it would be closed
    // twice.
    std::ignore = own.release();

    std::vector<std::string> names;
    // `readdir` returns null both at the end and on an error, and only a changed `errno` tells
    // them apart. Without this reset an old error would make a complete listing look failed.
    errno = 0;
    while (auto const* entry = ::readdir(stream.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(std::move(name));
        }
    }
    return errno == 0 ? std::optional(std::move(names)) : std::nullopt;
}

bool Folder::writeFile(std::string const& name, FileDescriptor const& source, bool replace, unsigned mode) const
{
    auto const folder = m_descriptor.get();
    std::string temporary;
    FileDescriptor file;
    for (int attempt = 0; !file && attempt < attemptsAtAFreshName; ++attempt) {
        // The name is cut so that the temporary one still fits: with a NAME_MAX of 255, at most
        // 127 bytes, two dots and 12 digits make 141. A name of full length would otherwise grow
        // to 269 and be refused.
        temporary = freshName('.' + name.substr(0, NAME_MAX / 2) + '.');
        file = FileDescriptor(
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file && errno != EEXIST) {
            return false;
        }
    }
    if (!file) {
        return false;
    }

    // The order matters: the data is on disk and the close has reported its errors before the name
    // changes, so a failure up to there leaves what was under `name` untouched. RENAME_NOREPLACE
    // makes the check for an existing entry and the rename one step, so nothing can slip in
    // between.
    auto const placed =
        detail::copyBytes(source.get(), file.get()) && ::fsync(file.get()) == 0 && file.close()
        && ::renameat2(folder, temporary.c_str(), folder, name.c_str(), replace ? 0 : RENAME_NOREPLACE) == 0;
    if (!placed) {
        PreservedError const keep;
        ::unlinkat(folder, temporary.c_str(), 0);
    }
    return placed;
}

bool Folder::move(std::string const& name, Folder const& target, std::string const& to) const
{
    // A rename works only within one file system; across two it fails with EXDEV, and nothing is
    // copied instead.
    return ::renameat(m_descriptor.get(), name.c_str(), target.descriptor(), to.c_str()) == 0;
}

bool Folder::letsUsIn(std::string const& name) const
{
    // AT_EACCESS asks for the effective user, the one whose rights count when the folder is
    // opened; by default the call would answer for the real one.
    return ::faccessat(m_descriptor.get(), name.c_str(), R_OK | W_OK | X_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::setMode(std::string const& name, unsigned mode) const
{
    // The C library refuses this for a link, and changes the file that it found otherwise.
    return ::fchmodat(m_descriptor.get(), name.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Folder::setMode(unsigned mode) const
{
    return ::fchmod(m_descriptor.get(), mode) == 0;
}

bool Folder::remove(std::string const& name) const
{
    auto const entry = this->entry(name);
    if (!entry) {
        return false;
    }
    // The kernel refuses to remove a folder without AT_REMOVEDIR, and anything else with it. If
    // the entry changes from one to the other after it was examined, the call therefore fails
    // rather than remove the wrong thing.
    auto const flags = entry->kind == EntryKind::Folder ? AT_REMOVEDIR : 0;
    // ENOENT here means that somebody else removed it after it was examined, which is the result
    // that was wanted.
    return entry->kind == EntryKind::Missing || ::unlinkat(m_descriptor.get(), name.c_str(), flags) == 0
           || errno == ENOENT;
}

Trust trustOf(Entry const& entry)
{
    // `Entry::mode` holds only permission bits, so the type bits are put back to form a full mode:
    // a folder with 0755 becomes 040755. Special and missing entries get no type bits.
    auto const type = [&]() -> unsigned {
        switch (entry.kind) {
        case EntryKind::File:
            return S_IFREG;
        case EntryKind::Folder:
            return S_IFDIR;
        case EntryKind::Link:
            return S_IFLNK;
        case EntryKind::Special:
        case EntryKind::Missing:
            break;
        }
        return 0;
    }();
    // Calls the overload for `Ownership`, not this function again.
    return trustOf(Ownership{.mode = type | entry.mode, .owner = entry.owner, .group = entry.group});
}

} // namespace qv::platform
