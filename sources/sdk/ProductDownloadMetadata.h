#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// One downloadable artifact as the cloud describes it. Apart from those of `Requirement`, the enumerators have the
/// numbers that they have on the wire.
struct ProductDownloadMetadata
{
    enum class Type : std::int32_t
    {
        Undefined,
        Update,
        Addon,
        NewProduct,
        Documentation,
        ResImages,
        ResTranslations,
        Player,
    };

    enum class Platform : std::int32_t
    {
        Undefined,
        Pc,
        Mac,
        All,
    };

    enum class Priority : std::int32_t
    {
        Undefined,
        Critical,
        Important,
        Maintenance,
        Optional,
    };

    enum class Language : std::int32_t
    {
        Undefined,
        All,
        En,
        De,
        Es,
        Fr,
        Jp,
    };

    enum class Variant : std::int32_t
    {
        Undefined,
        Any,
        Full,
        Player,
    };

    enum class Status : std::int32_t
    {
        Undefined,
        Live,
        Beta,
        Test,
    };

    struct Requirement
    {
        enum class Modifier : std::int32_t
        {
            None = 0,
            Negate = 2,
        };

        enum class Activation : std::int32_t
        {
            None,
            Player,
            Full,
        };

        commons::UPID upid;
        commons::VersionNumber minVersion;
        commons::VersionNumber maxVersion;
        Modifier modifier = Modifier::None;
        Activation activation = Activation::None;
    };

    struct Dependency
    {
        commons::UPID upid;
        commons::VersionNumber minVersion;
    };

    struct File
    {
        enum class Type : std::int32_t
        {
            Undefined,
            File,
            Installer,
            Zip,
            Iso,
            Mounter,
            Exe,
            Downloader,
        };

        enum class TargetDir : std::int32_t
        {
            DownloadDir,
            InstallDir,
            CommonFiles,
            CommonFilesProduct,
        };

        std::string targetFile;
        TargetDir targetDir = TargetDir::DownloadDir;
        std::uint64_t fileSize = 0;
        Type type = Type::Undefined;
        /// Not a full URL, but the path to hand to `Client::getMetalinkFile`.
        std::string url;
    };

    commons::DownloadID downloadId;
    commons::UPID upid;
    std::string title;
    commons::VersionNumber version;
    Platform platform = Platform::Undefined;
    std::chrono::system_clock::time_point releaseDate;
    Type type = Type::Undefined;
    Priority priority = Priority::Undefined;
    std::string info;
    Variant variant = Variant::Undefined;
    std::string osMin;
    std::string osMax;
    Status status = Status::Undefined;
    Language language = Language::Undefined;
    bool authRequired = true;
    bool headVersion = false;
    std::vector<Requirement> requirements;
    std::vector<Dependency> dependencies;
    std::vector<File> files;
};

} // namespace qv::cloud::sdk
