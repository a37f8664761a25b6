#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "sdk/ProductDownloadMetadata.h"

#include <QMetaType>

#include <cstdint>
#include <string>

namespace qv::cloud::client {

enum class DownloadType
{
    Unknown,
    FullProduct,
    Update,
    Player,
};

/// One downloadable file of a product, with the version that it installs and the systems that it is meant for.
struct ProductDownloadInfo
{
    enum class Platform
    {
        Unknown,
        Windows,
        Mac,
        All,
    };

    struct File
    {
        enum class Type
        {
            Unknown,
            Installer,
            Zip,
            Iso,
        };

        enum class TargetDir
        {
            Unknown,
            DownloadDir,
            InstallDir,
            CommonFiles,
            CommonFilesProduct,
        };

        /// The file's name once it is downloaded.
        std::string targetFile;
        TargetDir targetDir = TargetDir::Unknown;
        std::uint64_t size = 0;
        Type type = Type::Unknown;
        std::string url;

        friend bool operator==(File const&, File const&) = default;
    };

    commons::UPID upid;
    DownloadType type = DownloadType::Unknown;
    std::string title;
    commons::VersionNumber version;
    /// A null version sets no bound.
    /// @{
    commons::VersionNumber minOsVersion;
    commons::VersionNumber maxOsVersion;
    /// @}
    Platform platform = Platform::Unknown;
    commons::DownloadID downloadId;
    File file;
};

/// From the cloud's enumerators to ours. One that has no counterpart becomes `Unknown`.
/// @{
DownloadType mapDownloadType(sdk::ProductDownloadMetadata::Type type);
ProductDownloadInfo::Platform mapPlatform(sdk::ProductDownloadMetadata::Platform platform);
ProductDownloadInfo::File::Type mapFileType(sdk::ProductDownloadMetadata::File::Type type);
ProductDownloadInfo::File::TargetDir mapTargetDir(sdk::ProductDownloadMetadata::File::TargetDir targetDir);
/// @}

/// Describes the first file of type `fileType` in `metadata`.
/// @throws std::logic_error when there is none.
ProductDownloadInfo toProductDownloadInfo(commons::UPID const& upid, sdk::ProductDownloadMetadata::File::Type fileType,
                                          sdk::ProductDownloadMetadata const& metadata);

/// The platform that the application is built for, as the cloud names it.
constexpr sdk::ProductDownloadMetadata::Platform platformAsSdkPlatform()
{
    return sdk::ProductDownloadMetadata::Platform::Mac;
}

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductDownloadInfo)
