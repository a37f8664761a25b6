#include "platform/TemporaryFolder.h"

#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/TemporaryFolderHold.h"
#include "platform/files/Files.h"
#include "platform/files/Trust.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constexpr auto variable = "TMPDIR";
constexpr auto folderPrefix = detail::temporaryFolderPrefix;
/// Each attempt but the first follows a start that removed the folder, just made, as one of an ended run.
constexpr int attemptsAtAHeldFolder = 10;
constexpr mode_t privateToUser = 0700;
constexpr mode_t othersRights = S_IRWXG | S_IRWXO;

std::nullopt_t refused(fs::path const& folder, std::string_view what, std::string_view reason)
{
    writeSystemLog(LogPriority::Error,
                   "Refused " + folder.string() + " as " + std::string(what) + ": " + std::string(reason));
    return std::nullopt;
}

std::optional<struct stat> linkStatusOf(fs::path const& path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

/// Why `status` is no folder that we may fill, or nothing when it is one.
std::optional<std::string_view> reasonNotToFill(struct stat const& status)
{
    auto const trust = trustOf(ownershipOf(status));
    if (trust != Trust::Link && !S_ISDIR(status.st_mode)) {
        return "it is no folder";
    }
    if (!mayFill(trust)) {
        return distrustOf(trust);
    }
    return std::nullopt;
}

/// The root's "/tmp", made private to the user when it is missing. A shared, sticky one, such as the system's own, is
/// taken as it is: the sticky bit keeps others from replacing what we make in it.
std::optional<fs::path> sharedPlace()
{
    constexpr auto what = "the place of the temporary folders";
    auto const folder = systemPath("/tmp");
    boost::system::error_code ignored;
    fs::create_directories(root(), ignored);
    ::mkdir(folder.c_str(), privateToUser);
    auto const status = linkStatusOf(folder);
    if (!status) {
        return refused(folder, what, std::strerror(errno));
    }
    if (auto const reason = reasonNotToFill(*status)) {
        return refused(folder, what, *reason);
    }
    return folder;
}

std::optional<LastingFolder> makeFresh()
{
    auto const place = sharedPlace();
    if (!place) {
        return std::nullopt;
    }
    for (int attempt = 0; attempt < attemptsAtAHeldFolder; ++attempt) {
        auto folder = createPrivateFolder(*place, folderPrefix);
        if (!folder) {
            return refused(*place, "the place of the temporary folders", std::strerror(errno));
        }
        if (auto lock = detail::holdFreshFolder(*folder)) {
            return LastingFolder{std::move(*folder), std::move(*lock)};
        }
    }
    return refused(*place, "the place of the temporary folders", "each folder made in it was removed at once");
}

} // namespace

std::optional<TemporaryFolder> TemporaryFolder::make()
{
    auto folder = makeFresh();
    if (!folder) {
        return std::nullopt;
    }
    auto const* previous = std::getenv(variable);
    auto previousVariable = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv(variable, folder->path.c_str(), 1);
    return TemporaryFolder(std::move(*folder), std::move(previousVariable));
}

std::optional<LastingFolder> TemporaryFolder::makeLasting()
{
    return makeFresh();
}

TemporaryFolder::TemporaryFolder(LastingFolder folder, std::optional<std::string> previousVariable)
    : m_path(std::move(folder.path))
    , m_previousVariable(std::move(previousVariable))
    , m_lock(std::move(folder.lock))
{
}

TemporaryFolder::TemporaryFolder(TemporaryFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {}))
    , m_previousVariable(std::move(other.m_previousVariable))
    , m_lock(std::move(other.m_lock))
{
}

TemporaryFolder::~TemporaryFolder()
{
    if (m_path.empty()) {
        return;
    }
    boost::system::error_code ignored;
    fs::remove_all(m_path, ignored);
    if (auto const* named = std::getenv(variable); named && named == m_path.string()) {
        if (m_previousVariable) {
            ::setenv(variable, m_previousVariable->c_str(), 1);
        } else {
            ::unsetenv(variable);
        }
    }
}

std::optional<fs::path> temporaryFolder()
{
    auto const* named = std::getenv(variable);
    if (named == nullptr) {
        return std::nullopt;
    }
    fs::path folder(named);
    if (folder.parent_path() != systemPath("/tmp") || !folder.filename().string().starts_with(folderPrefix)) {
        return std::nullopt;
    }
    auto const status = linkStatusOf(folder);
    return status && detail::isOursAlone(*status) ? std::optional(std::move(folder)) : std::nullopt;
}

std::optional<fs::path> privateFolder(fs::path const& folder)
{
    constexpr auto what = "a folder of ours alone";
    boost::system::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    ::mkdir(folder.c_str(), privateToUser);
    auto const status = linkStatusOf(folder);
    if (!status) {
        return refused(folder, what, std::strerror(errno));
    }
    if (auto const reason = reasonNotToFill(*status)) {
        return refused(folder, what, *reason);
    }
    if (status->st_uid != ::geteuid() || !onlyTrustedMayWrite(trustOf(ownershipOf(*status)))) {
        return refused(folder, what,
                       status->st_uid != ::geteuid() ? "it belongs to another user" : "others may add names to it");
    }
    if ((status->st_mode & othersRights) != 0 && ::chmod(folder.c_str(), privateToUser) != 0) {
        return refused(folder, what, std::strerror(errno));
    }
    return folder;
}

} // namespace qv::platform
