#pragma once

#include <QString>
#include <QUrl>

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>

namespace qv::cloud::client {

/// The file operations of a service that has to cope with each of them failing. All return whether they succeeded.
struct FileSystemFunctions
{
    std::function<bool(QString const& path)> exists;
    std::function<bool(QString const& path)> remove;
    /// Replaces an existing destination.
    std::function<bool(QString const& source, QString const& destination)> copy;
    std::function<bool(QString const& path)> mkdirs;
};

FileSystemFunctions realFileSystemFunctions();

/// The size of a file, or of everything in a folder; a symbolic link counts with its own size. 0 for a missing path.
/// @throws std::runtime_error when an entry cannot be examined.
std::uint64_t sizeOnDiskInBytes(boost::filesystem::path const& path);

/// Whether the volume that holds the URL's file is known to be a FAT volume.
bool isFAT32FileSystem(QUrl const& url);

} // namespace qv::cloud::client
