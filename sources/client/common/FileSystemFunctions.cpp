#include "client/common/FileSystemFunctions.h"

#include "client/common/Conversions.h"
#include "libs/qvlibs/gp/files/FilesystemType.h"
#include "platform/files/FileStatus.h"

#include <QDir>
#include <QFile>

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

bool copyReplacing(QString const& source, QString const& destination)
{
    std::error_code error;
    return std::filesystem::copy_file(source.toStdString(), destination.toStdString(),
                                      std::filesystem::copy_options::overwrite_existing, error);
}

} // namespace

FileSystemFunctions realFileSystemFunctions()
{
    return {
        .exists = [](QString const& path) { return QFile::exists(path); },
        .remove = [](QString const& path) { return QFile::remove(path); },
        .copy = copyReplacing,
        .mkdirs = [](QString const& path) { return QDir().mkpath(path); },
    };
}

std::uint64_t sizeOnDiskInBytes(boost::filesystem::path const& path)
{
    auto const status = platform::linkStatus(path);
    if (!status) {
        if (errno == ENOENT) {
            return 0;
        }
        throw std::runtime_error("lstat failed");
    }
    if (!status->isFolder) {
        return status->size;
    }

    std::uint64_t total = 0;
    for (auto const& entry : boost::filesystem::directory_iterator(path)) {
        total += sizeOnDiskInBytes(entry.path());
    }
    return total;
}

bool isFAT32FileSystem(QUrl const& url)
{
    return QV::GP::filesystemType(toBoostFilesystemPath(url)) == QV::GP::FilesystemType::MSDOS;
}

} // namespace qv::cloud::client
