#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Opening files, and reading and writing at a position. A failure leaves its reason in `errno`. Safe to call from any
// thread.
namespace qv::platform {

enum class FileAccess
{
    Read,
    /// Creates the file, or empties it.
    Write,
    /// Creates the file when missing.
    ReadWrite,
    /// Writes at the end, and creates the file when missing.
    Append,
};

/// Invalid, and without waiting, when the name is that of a folder, a pipe or a device, which never becomes the
/// controlling terminal.
[[nodiscard]] FileDescriptor openRegularFile(boost::filesystem::path const& file, FileAccess access);

/// A file opened by `openFileWithin`.
struct LimitedFile
{
    /// Invalid when the file is missing or was refused.
    FileDescriptor descriptor;
    std::uint64_t size = 0;
    /// The permission bits, with the set-user, set-group and sticky bits.
    unsigned mode = 0;
    /// Why the file was refused, in words for a log. Empty when it was opened, and when it is missing.
    std::string refusal;
    /// Whether it was refused for its size alone, which a caller may name in words of its own.
    bool tooLarge = false;
};

/// Who may have written a file that `openFileWithin` opens.
enum class Writers
{
    Anyone,
    /// Nobody but its owner, who must be one that `isTrustedOwner` trusts: a file that names a program to run must not
    /// be another user's choice.
    OursAlone,
};

/// Whether `openFileWithin` reaches a file through a link at its name.
enum class Links
{
    /// Any link for `Writers::Anyone`; for `Writers::OursAlone` only one that `mayFollow` lets us follow, since its
    /// owner chooses what it leads to.
    Followed,
    /// None: the file is replaced by its name, so what a link leads to is not what a rewrite would replace.
    Refused,
};

/// Opens a file that another program may have put in place, such as one read at start, for reading: only a regular
/// file, so that a pipe, a device, a socket or a folder in its place is refused unopened and cannot hold the caller;
/// and only one of at most `limit` bytes, as measured on the open file. With `Writers::OursAlone` also only one whose
/// verdict on the open file is `Trust::OwnerAlone`.
[[nodiscard]] LimitedFile openFileWithin(boost::filesystem::path const& file, std::uint64_t limit,
                                         Writers writers = Writers::Anyone, Links links = Links::Followed);

/// What `readFileWithin` found.
struct LimitedRead
{
    /// Nothing when the file is missing or was refused.
    std::optional<std::string> contents;
    /// As in `LimitedFile`.
    unsigned mode = 0;
    std::string refusal;
    bool tooLarge = false;
};

/// The contents of a file that `openFileWithin` opens, read from the descriptor that was measured and judged, and
/// refused when it grows past `limit` while it is read.
[[nodiscard]] LimitedRead readFileWithin(boost::filesystem::path const& file, std::uint64_t limit,
                                         Writers writers = Writers::Anyone, Links links = Links::Followed);

/// Opens a file that all may read for writing, and creates or empties it.
[[nodiscard]] FileDescriptor createFile(boost::filesystem::path const& file);

/// Neither creates nor empties the file.
[[nodiscard]] FileDescriptor openExistingForWriting(boost::filesystem::path const& file);

struct UniqueFile
{
    boost::filesystem::path path;
    FileDescriptor descriptor;
};

/// Creates a file for the user alone, whose name is `prefix` and six characters that make it new.
[[nodiscard]] std::optional<UniqueFile> createUniqueFile(boost::filesystem::path const& prefix);

/// 0 for an invalid descriptor.
[[nodiscard]] std::uint64_t sizeOf(FileDescriptor const& file);

/// The number of bytes read, which falls short of the buffer only at the end of the file.
[[nodiscard]] std::optional<std::size_t> readAt(FileDescriptor const& file, std::uint64_t offset,
                                                std::span<std::byte> buffer);

[[nodiscard]] bool writeAt(FileDescriptor const& file, std::uint64_t offset, std::span<std::byte const> bytes);

} // namespace qv::platform
