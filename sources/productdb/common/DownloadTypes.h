#pragma once

#include <cstdint>
#include <string>

namespace QV::PA {

enum eDownloadType : std::uint32_t
{
    /// No kind given: as a selector, every kind.
    eDownloadTypeAll = 0,
    eDownloadTypeNewProduct = 1,
    eDownloadTypeUpdate = 2,
    eDownloadTypeDriver = 3,
    eDownloadTypeAddon = 4,
    eDownloadTypeDocumentation = 5,
    eDownloadTypePlayer = 6,
};

enum eDownloadFileType : std::uint32_t
{
    eDownloadFileTypeUnknown = 0,
    eDownloadFileTypeInstaller = 1,
    eDownloadFileTypeZip = 2,
    eDownloadFileTypeIso = 3,
    eDownloadFileTypeDownloader = 4,
    eDownloadFileTypeExe = 5,
};

enum eDownloadTargetDir : std::uint32_t
{
    eDownloadTargetDirUnknown = 0,
    eDownloadTargetDirInstall = 1,
    eDownloadTargetDirCommonFiles = 2,
    eDownloadTargetDirCommonFilesProduct = 3,
};

/// One downloadable file of an available download.
struct DownloadFileSetInfo
{
    std::string url;
    eDownloadFileType type = eDownloadFileTypeUnknown;
    eDownloadTargetDir targetDir = eDownloadTargetDirUnknown;
    std::uint64_t size = 0;
    std::string targetFile;

    friend bool operator==(DownloadFileSetInfo const&, DownloadFileSetInfo const&) = default;
};

/// The kind with this display name, in any letter case; `eDownloadTypeAll` when there is none.
[[nodiscard]] eDownloadType translateDownloadType(std::string const& displayName);

/// The display name; empty for a kind that has none.
[[nodiscard]] std::string translateDownloadType(eDownloadType type);

} // namespace QV::PA
