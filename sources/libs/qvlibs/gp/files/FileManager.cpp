#include "libs/qvlibs/gp/files/FileManager.h"

#include "libs/qvlibs/gp/UUID.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "platform/Bundle.h"
#include "platform/Root.h"
#include "platform/files/FileStatus.h"
#include "platform/files/Files.h"

#include <filesystem>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using qv::platform::StandardFolder;

constexpr std::string_view kMakerFolder = "Velmora";
constexpr std::uint64_t kBytesPerKiB = 1024;

/// Empty, so that every operation fails, for a name that is not valid or means an item inside a container.
fs::path toPath(FileName const& file)
{
    return file.hasSubPath() ? fs::path() : fs::path(file.getPosixPath());
}

/// Copies beside the target and renames, so that a failure leaves neither half a copy nor a damaged target.
bool copyIntoPlace(fs::path const& source, fs::path const& target, fs::copy_options options)
{
    if (target.empty()) {
        return false;
    }
    UUID unique;
    unique.generateRandom();
    auto const partial = target.parent_path() / ('.' + unique.toString());

    std::error_code error;
    fs::copy(source, partial, options, error);
    if (!error) {
        fs::rename(partial, target, error);
    }
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    return !error;
}

bool move(fs::path const& source, fs::path const& target)
{
    std::error_code error;
    fs::rename(source, target, error);
    if (error == std::errc::cross_device_link
        && copyIntoPlace(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks)) {
        fs::remove_all(source, error);
    }
    return !error;
}

bool setFolder(FileName& folder, std::optional<boost::filesystem::path> const& path)
{
    folder.reset();
    if (path) {
        folder.setPath(FileName::POSIX2HFSPath(path->string()));
    }
    return folder.isValid();
}

bool setStandardFolder(FileName& folder, StandardFolder which, bool appendMaker, std::string_view subFolder = {})
{
    if (!setFolder(folder, qv::platform::standardFolder(which))) {
        return false;
    }
    folder.setPath(folder.getPath().append(appendMaker ? kMakerFolder : "").append(kStrDirSeparator).append(subFolder));
    return folder.isValid();
}

} // namespace

bool FileManager::existsFile(FileName const& file)
{
    if (file.hasSubPath()) {
        return FileContainerStorage().open(file, eAccessRead);
    }
    std::error_code error;
    return fs::is_regular_file(toPath(file), error);
}

bool FileManager::existsDir(FileName const& folder)
{
    std::error_code error;
    return fs::is_directory(toPath(folder), error);
}

bool FileManager::createDir(FileName const& folder, bool createParents)
{
    std::error_code error;
    if (createParents) {
        fs::create_directories(toPath(folder), error);
    } else {
        fs::create_directory(toPath(folder), error);
    }
    return existsDir(folder);
}

bool FileManager::copyFileTo(FileName const& source, FileName const& target, bool failIfExists)
{
    auto const written = target.asWritten();
    return existsFile(source) && !(failIfExists && existsFile(written))
           && copyIntoPlace(toPath(source), toPath(written), fs::copy_options::none);
}

bool FileManager::moveFileTo(FileName const& source, FileName const& target)
{
    return existsFile(source) && move(toPath(source), toPath(target.asWritten()));
}

bool FileManager::renameDirTo(FileName const& source, FileName const& target)
{
    return existsDir(source) && move(toPath(source), toPath(target));
}

bool FileManager::deleteFile(FileName const& file)
{
    auto const path = toPath(file);
    return !path.empty() && qv::platform::removeFile(path.native());
}

bool FileManager::getFileAttributes(FileName const& file, FileAttributes& attributes)
{
    auto const path = toPath(file);
    auto const status = qv::platform::fileStatus(path.native());
    if (!status) {
        return false;
    }
    attributes = {
        .creationTime = status->created,
        .modificationTime = status->modified,
        .accessTime = status->accessed,
        .sizeInKiB = (status->size + kBytesPerKiB / 2) / kBytesPerKiB,
        .sizeInBytes = status->size,
        .flags = (status->isFolder ? FileAttributes::eFlagDirectory : 0U)
                 | (status->writableByOwner ? 0U : FileAttributes::eFlagReadOnly)
                 | (path.filename().string().starts_with('.') ? FileAttributes::eFlagInvisible : 0U),
    };
    return true;
}

bool FileManager::getCommonDocumentsDir(FileName& folder, bool appendMaker, std::string_view subFolder)
{
    return setStandardFolder(folder, StandardFolder::SharedDocuments, appendMaker, subFolder);
}

bool FileManager::getSharedProgramFiles64Dir(FileName& folder, bool appendMaker)
{
    return setStandardFolder(folder, StandardFolder::ApplicationSupport, appendMaker);
}

bool FileManager::getSharedProgramFiles32Dir(FileName& folder, bool appendMaker)
{
    return getSharedProgramFiles64Dir(folder, appendMaker);
}

bool FileManager::getUserApplicationDataDir(FileName& folder, bool appendMaker, std::string_view subFolder)
{
    return setStandardFolder(folder, StandardFolder::UserApplicationSupport, appendMaker, subFolder);
}

bool FileManager::getUserDesktopDir(FileName& folder)
{
    return setStandardFolder(folder, StandardFolder::UserDesktop, false);
}

bool FileManager::getTmpDir(FileName& folder)
{
    return setFolder(folder, qv::platform::temporaryFolder());
}

bool FileManager::getCurrentModulePath(FileName& bundle)
{
    return setFolder(bundle, qv::platform::applicationBundle());
}

} // namespace QV::GP
