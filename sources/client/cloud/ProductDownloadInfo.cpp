#include "client/cloud/ProductDownloadInfo.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace qv::cloud::client {

namespace {

using Metadata = sdk::ProductDownloadMetadata;
using File = ProductDownloadInfo::File;

constexpr std::array downloadTypes{
    std::pair{Metadata::Type::NewProduct, DownloadType::FullProduct},
    std::pair{Metadata::Type::Update, DownloadType::Update},
    std::pair{Metadata::Type::Player, DownloadType::Player},
};

constexpr std::array platforms{
    std::pair{Metadata::Platform::Pc, ProductDownloadInfo::Platform::Windows},
    std::pair{Metadata::Platform::Mac, ProductDownloadInfo::Platform::Mac},
    std::pair{Metadata::Platform::All, ProductDownloadInfo::Platform::All},
};

constexpr std::array fileTypes{
    std::pair{Metadata::File::Type::Installer, File::Type::Installer},
    std::pair{Metadata::File::Type::Zip, File::Type::Zip},
    std::pair{Metadata::File::Type::Iso, File::Type::Iso},
};

constexpr std::array targetDirs{
    std::pair{Metadata::File::TargetDir::DownloadDir, File::TargetDir::DownloadDir},
    std::pair{Metadata::File::TargetDir::InstallDir, File::TargetDir::InstallDir},
    std::pair{Metadata::File::TargetDir::CommonFiles, File::TargetDir::CommonFiles},
    std::pair{Metadata::File::TargetDir::CommonFilesProduct, File::TargetDir::CommonFilesProduct},
};

template <typename From, typename To, std::size_t Size>
To lookUp(std::array<std::pair<From, To>, Size> const& table, From value)
{
    auto const entry = std::ranges::find(table, value, &std::pair<From, To>::first);
    return entry != table.end() ? entry->second : To::Unknown;
}

} // namespace

DownloadType mapDownloadType(Metadata::Type type)
{
    return lookUp(downloadTypes, type);
}

ProductDownloadInfo::Platform mapPlatform(Metadata::Platform platform)
{
    return lookUp(platforms, platform);
}

File::Type mapFileType(Metadata::File::Type type)
{
    return lookUp(fileTypes, type);
}

File::TargetDir mapTargetDir(Metadata::File::TargetDir targetDir)
{
    return lookUp(targetDirs, targetDir);
}

ProductDownloadInfo toProductDownloadInfo(commons::UPID const& upid, Metadata::File::Type fileType,
                                          Metadata const& metadata)
{
    auto const file = std::ranges::find(metadata.files, fileType, &Metadata::File::type);
    if (file == metadata.files.end()) {
        throw std::logic_error("There are no usable files in the latest download for the given platform.");
    }

    return {
        .upid = upid,
        .type = mapDownloadType(metadata.type),
        .title = metadata.title,
        .version = metadata.version,
        .minOsVersion = commons::toVersionNumber(metadata.osMin),
        .maxOsVersion = commons::toVersionNumber(metadata.osMax),
        .platform = mapPlatform(metadata.platform),
        .downloadId = metadata.downloadId,
        .file = {file->targetFile, mapTargetDir(file->targetDir), file->fileSize, mapFileType(file->type), file->url},
    };
}

} // namespace qv::cloud::client
