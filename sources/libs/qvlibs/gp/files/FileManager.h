#pragma once

#include "libs/qvlibs/gp/files/FileName.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace QV::GP {

/// What the file system records about a file or folder.
struct FileAttributes
{
    /// Empty where the file system does not keep that time.
    using tTime = std::optional<std::chrono::system_clock::time_point>;

    enum eFlag : unsigned
    {
        eFlagDirectory = 0x1,
        eFlagReadOnly = 0x2,
        eFlagInvisible = 0x4,
    };

    tTime creationTime;
    tTime modificationTime;
    tTime accessTime;
    std::uint64_t sizeInKiB = 0;
    std::uint64_t sizeInBytes = 0;
    unsigned flags = 0;
};

/// Operations on files and folders, and the standard folders. Safe to call from any thread; nothing throws.
class FileManager final
{
public:
    FileManager() = delete;

    /// For a name with a sub-path: whether the container holds that item.
    [[nodiscard]] static bool existsFile(FileName const& file);

    /// Tests the whole path, the name part included.
    [[nodiscard]] static bool existsDir(FileName const& folder);

    /// True when the folder exists afterwards.
    static bool createDir(FileName const& folder, bool createParents);

    /// Copies one file. An existing target is replaced unless `failIfExists` is set.
    [[nodiscard]] static bool copyFileTo(FileName const& source, FileName const& target, bool failIfExists);

    /// Moves one file, also to another volume, replacing an existing target.
    [[nodiscard]] static bool moveFileTo(FileName const& source, FileName const& target);

    /// Moves or renames a folder, also to another volume. Fails when the target holds anything.
    [[nodiscard]] static bool renameDirTo(FileName const& source, FileName const& target);

    /// True when the file is gone afterwards.
    static bool deleteFile(FileName const& file);

    /// Leaves `attributes` untouched on failure.
    [[nodiscard]] static bool getFileAttributes(FileName const& file, FileAttributes& attributes);

    // The standard folders. They are named, not created; `appendMaker` adds the folder "Velmora".
    static bool getCommonDocumentsDir(FileName& folder, bool appendMaker, std::string_view subFolder = {});
    static bool getSharedProgramFiles64Dir(FileName& folder, bool appendMaker);
    static bool getSharedProgramFiles32Dir(FileName& folder, bool appendMaker);
    static bool getUserApplicationDataDir(FileName& folder, bool appendMaker, std::string_view subFolder = {});
    static bool getUserDesktopDir(FileName& folder);

    /// The user's private temporary folder, created when missing.
    static bool getTmpDir(FileName& folder);

    /// The running application's bundle.
    static bool getCurrentModulePath(FileName& bundle);
};

} // namespace QV::GP
