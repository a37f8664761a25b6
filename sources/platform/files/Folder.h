#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/files/Trust.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform {

/// What a name inside a folder is, seen without following it.
enum class EntryKind
{
    Missing,
    File,
    Folder,
    Link,
    /// A device, a pipe or a socket.
    Special,
};

struct Entry
{
    EntryKind kind = EntryKind::Missing;
    /// The permission bits, with the set-user, set-group and sticky bits.
    unsigned mode = 0;
    std::uint64_t hardLinks = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

/// The verdict of `trustOf` on what an entry shows.
[[nodiscard]] Trust trustOf(Entry const& entry);

/// Set-user, set-group and sticky bits, and write access for anyone but the owner: what a file that another program
/// handed to us must not keep.
inline constexpr unsigned riskyModeBits = 07022;

/// An open folder. The names below it are reached through it, one at a time, and no link among them is followed, so
/// that somebody who can write inside it cannot send us elsewhere: not by a link that is there beforehand, nor by one
/// that replaces a folder while we work. After a failure `errno` says why. Safe to call from any thread.
class Folder
{
public:
    /// Opens the folder by its path, following the links on the way there, the folder itself included, as the kernel
    /// would: whoever names it has chosen it, and may have moved it elsewhere through a link. A link is followed only
    /// when `mayFollow` lets us, since whoever can write in a folder on the way could have put it there, and a folder
    /// of another user is not entered, since they could change what we put in it: either fails with EACCES and a line
    /// in the system log. On a volume that keeps no owners (`keepsOwnersAndLinks`) every folder shows the owner of the
    /// mount, whatever it is, and is entered. More links than the kernel would pass fail with ELOOP. The walk takes
    /// each name once, and changes the mode or owner of nothing that it passes.
    [[nodiscard]] static std::optional<Folder> open(boost::filesystem::path const& path);

    /// Opens the folder as `open` does, to put things in it: the folder itself must also be one that `mayFill` lets us
    /// fill. One that others may write in is left as it is, and fails with EACCES and a line in the system log: closing
    /// it would keep whatever they put there meanwhile, and take from them what is theirs to use.
    [[nodiscard]] static std::optional<Folder> openToFill(boost::filesystem::path const& path);

    /// Opens the folder by its path as `openToFill` does when it is there. Otherwise it reaches the nearest folder
    /// above it that is there in the same way, and creates the rest below that one, as `makeBelow` does, in one walk.
    /// Only a name of the path itself is created, never one that a link on the way leads to. A folder that is there is
    /// left as it is.
    [[nodiscard]] static std::optional<Folder> make(boost::filesystem::path const& path, unsigned mode = 0777);

    /// Opens a regular file by its path for reading: the folder that holds it as `open` reaches one, and the file in it
    /// as `openFile` opens one. A path that names no file in a folder, such as "/" or one that ends in "..", fails
    /// with EISDIR.
    [[nodiscard]] static FileDescriptor openFileAt(boost::filesystem::path const& path);

    /// The same for writing into a regular file that is there, which is neither created nor truncated.
    [[nodiscard]] static FileDescriptor openFileAtForWriting(boost::filesystem::path const& path);

    /// The folder that holds the last name of a path, reached as `open` reaches one, and that name. Fails as
    /// `openFileAt` does for a path that names no file in a folder.
    [[nodiscard]] static std::optional<std::pair<Folder, std::string>> openParent(boost::filesystem::path const& path);

    /// The same, with the folder reached as `openToFill` reaches one, to make that name in it.
    [[nodiscard]] static std::optional<std::pair<Folder, std::string>>
    openParentToFill(boost::filesystem::path const& path);

    /// The folder at `relative` below this one. A link, "..", or anything but a folder on the way fails.
    [[nodiscard]] std::optional<Folder> openBelow(boost::filesystem::path const& relative) const;

    /// The same, creating the folders that are missing with `mode`, less the process's mask and less the rights of
    /// anyone but their owner to write in them: made closed, they never are open to others. A name is made only in a
    /// folder that `openToFill` would fill, and so is the folder that is reached, when it was there before.
    [[nodiscard]] std::optional<Folder> makeBelow(boost::filesystem::path const& relative, unsigned mode = 0777) const;

    /// A new folder inside this one that only we may enter, under a fresh name that begins with `prefix`. One that is
    /// removed before it could be opened is made again under another name.
    [[nodiscard]] std::optional<std::pair<std::string, Folder>> makePrivate(std::string const& prefix) const;

    /// Opens a regular file inside for reading, without following a link, which fails with ELOOP and a line in the
    /// system log, and without waiting for a writer as a pipe would: anything but a regular file fails with EINVAL, a
    /// folder with EISDIR.
    [[nodiscard]] FileDescriptor openFile(std::string const& name) const;

    /// Opens a regular file inside for writing as `openFile` opens one for reading, neither creating nor truncating it.
    [[nodiscard]] FileDescriptor openFileForWriting(std::string const& name) const;

    /// Makes a named pipe inside with `mode` (less the process's mask). Fails with EEXIST when the name is taken.
    [[nodiscard]] bool makePipe(std::string const& name, unsigned mode) const;

    /// Opens the named pipe inside for writing, without following a link and without waiting for a reader: fails with
    /// ENXIO while there is none, and with EINVAL for anything but a pipe.
    [[nodiscard]] FileDescriptor openPipeForWriting(std::string const& name) const;

    /// Nothing when the name cannot be examined; `EntryKind::Missing` when it is not there.
    [[nodiscard]] std::optional<Entry> entry(std::string const& name) const;

    /// The names inside, without "." and "..", in the order that the file system gives.
    [[nodiscard]] std::optional<std::vector<std::string>> names() const;

    /// Writes what `source` holds from its current position under `name`, with `mode` less the process's mask. The
    /// bytes go to a new file with a temporary name first, which then replaces `name` at once, so that a link or
    /// a file that is in the way is replaced rather than written through. A hole in the source stays one in the copy,
    /// which so takes no more of the disk than the source does. With `replace` false, fails with EEXIST when there is
    /// something under `name`.
    [[nodiscard]] bool writeFile(std::string const& name, FileDescriptor const& source, bool replace,
                                 unsigned mode) const;

    /// Moves the entry to `to` in `target`, replacing a file or a link that is there.
    [[nodiscard]] bool move(std::string const& name, Folder const& target, std::string const& to) const;

    /// Whether our own rights, as the folder inside is, let us list it, enter it and change what it holds: always for
    /// the system's administrator. Only a folder that does not needs its mode opened up to be filled or emptied.
    [[nodiscard]] bool letsUsIn(std::string const& name) const;

    /// Sets the permission bits of a file or folder inside. Fails for a link.
    [[nodiscard]] bool setMode(std::string const& name, unsigned mode) const;

    /// Sets the permission bits of this folder itself, whatever its name now leads to.
    [[nodiscard]] bool setMode(unsigned mode) const;

    /// Removes a file, a link itself, or an empty folder. True when the name is gone.
    [[nodiscard]] bool remove(std::string const& name) const;

    /// Removes the entry, and for a folder everything in it, entering no link. True when the name is gone. A folder of
    /// ours that our own rights keep out, as `letsUsIn` says, gets them first. A folder of anybody else is neither
    /// entered nor emptied nor removed: it stays, with a line in the system log, and so do the folders that hold it,
    /// while the rest goes; then it fails with EACCES. However deep the tree, it holds no more than three descriptors
    /// and no stack frame for each level. It fails rather than follow a folder that somebody moves elsewhere meanwhile.
    [[nodiscard]] bool removeTree(std::string const& name) const;

    [[nodiscard]] int descriptor() const { return m_descriptor.get(); }

private:
    struct Identity
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;

        bool operator==(Identity const&) const = default;
    };

    /// What a folder holds once everything else is removed.
    struct Left
    {
        /// The names of the folders of ours and root's.
        std::vector<std::string> ours;
        bool keepsAFolderOfAnotherUser = false;
    };

    explicit Folder(FileDescriptor descriptor);

    /// `openParent` and `openParentToFill`, which reach the folder with `open` or `openToFill`.
    [[nodiscard]] static std::optional<std::pair<Folder, std::string>>
    openParent(boost::filesystem::path const& path, std::optional<Folder> (*open)(boost::filesystem::path const&));

    [[nodiscard]] std::optional<Folder> child(std::string const& name) const;
    [[nodiscard]] FileDescriptor openFile(std::string const& name, int flags) const;
    [[nodiscard]] static FileDescriptor openFileAt(boost::filesystem::path const& path, int flags);
    /// The folder inside, opened up for us to empty when it is ours. Fails with EBUSY when it is another user's.
    [[nodiscard]] std::optional<Folder> childToEmpty(std::string const& name) const;
    [[nodiscard]] std::optional<Identity> identity() const;
    [[nodiscard]] unsigned owner() const;
    /// Logs that the folder inside stays, and fails with EACCES.
    bool keepFolderOfAnotherUser(std::string const& name) const;

    [[nodiscard]] std::optional<Left> removeAllButFolders() const;

    FileDescriptor m_descriptor;
};

} // namespace qv::platform
