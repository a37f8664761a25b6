#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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
};

/// Invalid, and without waiting, when the name is that of a folder, a pipe or a device.
[[nodiscard]] FileDescriptor openRegularFile(boost::filesystem::path const& file, FileAccess access);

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
