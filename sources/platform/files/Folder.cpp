#include "platform/files/Folder.h"

#include "platform/SystemLog.h"
#include "platform/detail/SystemCall.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <concepts>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr unsigned privateToUs = 0700;
constexpr int attemptsAtAFreshName = 100;
constexpr std::size_t randomNameDigits = 12;
/// As many links as the kernel passes through on one path before it takes them for a loop.
constexpr int linksOnOnePath = 40;
constexpr unsigned writableByOthers = S_IWGRP | S_IWOTH;
constexpr int fileFlags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

/// Whether a walk only passes through its folders, or goes on to put something in the one that it reaches.
enum class Use
{
    Pass,
    Fill,
};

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
    if (relative.has_root_path()) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (auto const& part : relative) {
        auto const name = part.string();
        if (name == "..") {
            errno = EINVAL;
            return std::nullopt;
        }
        if (!name.empty() && name != ".") {
            names.push_back(name);
        }
    }
    return names;
}

std::string freshName(std::string const& prefix)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, digits.size() - 1);
    auto name = prefix;
    for (std::size_t i = 0; i < randomNameDigits; ++i) {
        name += digits[pick(generator)];
    }
    return name;
}

/// Up to `length` bytes from where each descriptor stands. True also when the source ends sooner.
bool copyRange(int from, int to, off_t length)
{
    std::array<char, 1 << 16> buffer{};
    while (length > 0) {
        auto const wanted = static_cast<std::size_t>(std::min<off_t>(length, buffer.size()));
        auto const count = detail::uninterrupted([&] { return ::read(from, buffer.data(), wanted); });
        if (count <= 0) {
            return count == 0;
        }
        for (ssize_t written = 0; written < count;) {
            auto const step = detail::uninterrupted(
                [&] { return ::write(to, buffer.data() + written, static_cast<std::size_t>(count - written)); });
            if (step < 0) {
                return false;
            }
            written += step;
        }
        length -= count;
    }
    return true;
}

/// Copies `from`, from where it stands to its end, into the empty file `to`, and leaves a hole wherever the source has
/// one: a sparse file, which may claim far more than it holds, takes no more of the disk in its copy than it does.
bool copyBytes(int from, int to)
{
    struct stat status = {};
    auto const start = ::lseek(from, 0, SEEK_CUR);
    if (start < 0 || ::fstat(from, &status) != 0) {
        return false;
    }
    // Files that the kernel makes up as they are read, such as those in /proc, claim no size and have no holes.
    if (status.st_size == 0) {
        return copyRange(from, to, std::numeric_limits<off_t>::max());
    }
    auto const end = std::max(start, status.st_size);
    for (auto offset = start; offset < end;) {
        auto data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            break;
        }
        // A file system that cannot tell its holes holds none that we could keep.
        auto const hole = data < 0 ? end : ::lseek(from, data, SEEK_HOLE);
        data = data < 0 ? offset : data;
        if (hole < 0 || ::lseek(from, data, SEEK_SET) < 0 || ::lseek(to, data - start, SEEK_SET) < 0
            || !copyRange(from, to, hole - data)) {
            return false;
        }
        offset = hole > data ? hole : end;
    }
    // The copy ends where the source does, even in a hole.
    return ::ftruncate(to, end - start) == 0;
}

/// Keeps the first error of a sequence of steps in `errno`, whatever the later clean-up steps do to it.
class PreservedError
{
public:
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

/// The names of a path as the kernel takes them: empty ones and "." dropped, ".." kept.
std::vector<std::string> stepsOf(std::string_view text)
{
    std::vector<std::string> steps;
    while (!text.empty()) {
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

/// The folder, unless it belongs to another user: then nothing, EACCES and a line in the system log that names the
/// path that `pathOfFolder` gives. Whoever passes it changes nothing of it.
FileDescriptor enterable(FileDescriptor folder, std::invocable auto const& pathOfFolder)
{
    auto const trust = folder ? trustOf(folder) : std::nullopt;
    if (!trust) {
        return {};
    }
    if (*trust == Trust::WrongOwner) {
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

/// Creates `names` below `from`, one inside the other, and opens the last, which is to be filled. Each is opened
/// without following a link, so a link in its place fails, and entered only as `enterable` lets us. A name is made only
/// in a folder that is `fillable`, and closed to others from the start; a folder that was there already keeps its mode.
template <typename Names>
FileDescriptor makeFolders(FileDescriptor const& from, Names const& names, unsigned mode)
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

/// Walks a path one name at a time through the folder reached so far, as the kernel would, but follows a link only
/// when it belongs to us or to root. Each link is examined and read through a descriptor of the link itself, so the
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
                return makeFolders(folder, m_pending, *making);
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

Folder::Folder(FileDescriptor descriptor)
    : m_descriptor(std::move(descriptor))
{
}

std::optional<Folder> Folder::open(fs::path const& path)
{
    auto descriptor = Walk(path, Use::Pass).toFolder();
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<Folder> Folder::openToFill(fs::path const& path)
{
    auto descriptor = Walk(path, Use::Fill).toFolder();
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<Folder> Folder::make(fs::path const& path, unsigned mode)
{
    // "a/new/../b" is "a/b", whatever "a" leads to, rather than a new folder beside "b".
    auto descriptor = Walk(path.lexically_normal(), Use::Fill).toFolderMaking(mode);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<std::pair<Folder, std::string>> Folder::openParent(fs::path const& path)
{
    auto const& text = path.native();
    auto const end = text.find_last_not_of('/');
    // "/", or a name with a separator after it, names a folder.
    if (end == std::string::npos || end + 1 != text.size()) {
        errno = text.empty() ? ENOENT : EISDIR;
        return std::nullopt;
    }
    auto const separator = text.rfind('/', end);
    auto name = separator == std::string::npos ? text : text.substr(separator + 1);
    if (name == "." || name == "..") {
        errno = EISDIR;
        return std::nullopt;
    }
    auto const parent = separator == std::string::npos ? std::string(".")
                        : separator == 0               ? std::string("/")
                                                       : text.substr(0, separator);
    auto folder = open(parent);
    return folder ? std::optional(std::pair(std::move(*folder), std::move(name))) : std::nullopt;
}

FileDescriptor Folder::openFileAt(fs::path const& path, int flags)
{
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
        writeSystemLog(LogPriority::Error, (pathOf(m_descriptor.get()) / name).string() + " is a link: not followed");
        errno = ELOOP;
    }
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
    if (!S_ISFIFO(status.st_mode)) {
        errno = EINVAL;
        return {};
    }
    return pipe;
}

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
    auto descriptor = makeFolders(m_descriptor, *names, mode);
    return descriptor ? std::optional(Folder(std::move(descriptor))) : std::nullopt;
}

std::optional<std::pair<std::string, Folder>> Folder::makePrivate(std::string const& prefix) const
{
    for (int attempt = 0; attempt < attemptsAtAFreshName; ++attempt) {
        auto name = freshName(prefix);
        if (::mkdirat(m_descriptor.get(), name.c_str(), privateToUs) == 0) {
            auto folder = child(name);
            if (!folder) {
                return std::nullopt;
            }
            return std::pair(std::move(name), std::move(*folder));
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
    std::ignore = own.release();

    std::vector<std::string> names;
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

    auto const placed =
        copyBytes(source.get(), file.get()) && ::fsync(file.get()) == 0 && file.close()
        && ::renameat2(folder, temporary.c_str(), folder, name.c_str(), replace ? 0 : RENAME_NOREPLACE) == 0;
    if (!placed) {
        PreservedError const keep;
        ::unlinkat(folder, temporary.c_str(), 0);
    }
    return placed;
}

bool Folder::move(std::string const& name, Folder const& target, std::string const& to) const
{
    return ::renameat(m_descriptor.get(), name.c_str(), target.descriptor(), to.c_str()) == 0;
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
    auto const flags = entry->kind == EntryKind::Folder ? AT_REMOVEDIR : 0;
    return entry->kind == EntryKind::Missing || ::unlinkat(m_descriptor.get(), name.c_str(), flags) == 0
           || errno == ENOENT;
}

bool Folder::removeTree(std::string const& name) const
{
    auto const top = entry(name);
    if (!top) {
        return false;
    }
    if (top->kind != EntryKind::Folder) {
        return remove(name);
    }
    if (trustOf(*top) == Trust::WrongOwner) {
        return keepFolderOfAnotherUser(name);
    }

    // Only the folder at hand is open. Its parent is reopened through "..", and must be the one that we entered it
    // from: otherwise somebody has moved it, and what lies above it now is not ours to empty.
    // A level that keeps a folder of another user keeps the folders that hold it too.
    struct Level
    {
        std::string name;
        Identity identity;
        std::vector<std::string> folders;
        bool keeps = false;
    };
    std::vector<Level> levels;
    auto current = childToEmpty(name);
    for (auto next = name; current;) {
        auto const identity = current->identity();
        auto left = identity ? current->removeAllButFolders() : std::nullopt;
        if (!left) {
            return false;
        }
        levels.push_back({std::move(next), *identity, std::move(left->ours), left->keepsAFolderOfAnotherUser});

        while (!levels.empty() && levels.back().folders.empty()) {
            auto const finished = std::move(levels.back());
            levels.pop_back();
            if (levels.empty()) {
                if (finished.keeps) {
                    errno = EACCES;
                    return false;
                }
                return remove(finished.name);
            }
            auto parent = current->child("..");
            if (!parent) {
                return false;
            }
            if (parent->identity() != levels.back().identity) {
                errno = EBUSY;
                return false;
            }
            current = std::move(parent);
            if (finished.keeps) {
                levels.back().keeps = true;
            } else if (!current->remove(finished.name)) {
                return false;
            }
        }
        next = std::move(levels.back().folders.back());
        levels.back().folders.pop_back();
        current = current->childToEmpty(next);
    }
    return false;
}

std::optional<Folder> Folder::childToEmpty(std::string const& name) const
{
    // An archive may give a folder of ours a mode that keeps us out, and we must still be able to empty it.
    if (auto const entry = this->entry(name); entry && entry->kind == EntryKind::Folder && entry->owner == ::geteuid()
                                              && (entry->mode & S_IRWXU) != S_IRWXU) {
        std::ignore = setMode(name, entry->mode | S_IRWXU);
    }
    auto folder = child(name);
    // It was examined as ours before, so somebody has put theirs in its place since.
    if (folder && !isTrustedOwner(folder->owner())) {
        errno = EBUSY;
        return std::nullopt;
    }
    return folder;
}

bool Folder::keepFolderOfAnotherUser(std::string const& name) const
{
    writeSystemLog(LogPriority::Error,
                   (pathOf(m_descriptor.get()) / name).string() + " is a folder of another user: not removed");
    errno = EACCES;
    return false;
}

unsigned Folder::owner() const
{
    struct stat status = {};
    // One that cannot be examined is nobody's that we trust.
    return ::fstat(m_descriptor.get(), &status) == 0 ? status.st_uid : std::numeric_limits<unsigned>::max();
}

std::optional<Folder::Identity> Folder::identity() const
{
    struct stat status = {};
    if (::fstat(m_descriptor.get(), &status) != 0) {
        return std::nullopt;
    }
    return Identity{status.st_dev, status.st_ino};
}

std::optional<Folder::Left> Folder::removeAllButFolders() const
{
    auto const names = this->names();
    if (!names) {
        return std::nullopt;
    }
    Left left;
    for (auto const& name : *names) {
        auto const entry = this->entry(name);
        if (!entry) {
            return std::nullopt;
        }
        if (entry->kind != EntryKind::Folder) {
            if (!remove(name)) {
                return std::nullopt;
            }
        } else if (trustOf(*entry) != Trust::WrongOwner) {
            left.ours.push_back(name);
        } else {
            std::ignore = keepFolderOfAnotherUser(name);
            left.keepsAFolderOfAnotherUser = true;
        }
    }
    return left;
}

Trust trustOf(Entry const& entry)
{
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
    return trustOf(Ownership{.mode = type | entry.mode, .owner = entry.owner, .group = entry.group});
}

} // namespace qv::platform
