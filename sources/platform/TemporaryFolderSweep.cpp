#include "platform/TemporaryFolderSweep.h"

#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/TemporaryFolderHold.h"
#include "platform/files/Folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace qv::platform {

namespace {

using detail::temporaryFolderPrefix;

/// The fewest random characters after the prefix: a run makes twelve, an earlier version made six with `mkdtemp`, and
/// the folders that it left are ours to remove as well.
constexpr std::size_t fewestRandomCharacters = 6;

bool isNamedAsOurs(std::string const& name)
{
    return name.size() >= temporaryFolderPrefix.size() + fewestRandomCharacters
           && name.starts_with(temporaryFolderPrefix)
           && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(temporaryFolderPrefix.size()), name.end(),
                          [](unsigned char character) { return std::isalnum(character) != 0; });
}

/// The folder under `name`, locked through the returned descriptor, when it is one that a run of ours made and nobody
/// holds. Judged on the very folder that is opened, which is never reached through a link.
std::optional<Folder> lockedWhenEnded(Folder const& place, std::string const& name)
{
    auto folder = place.openBelow(name);
    struct stat status = {};
    if (!folder || ::fstat(folder->descriptor(), &status) != 0 || !detail::isOursAlone(status)
        || !detail::lockUnlessHeld(folder->descriptor())) {
        return std::nullopt;
    }
    return folder;
}

} // namespace

void removeTemporaryFoldersOfEndedRuns()
{
    // Judged as a place to fill: one that others could write in without the sticky bit could hold anything.
    auto const place = Folder::openToFill(systemPath("/tmp"));
    auto const names = place ? place->names() : std::nullopt;
    if (!names) {
        return;
    }
    for (auto const& name : *names) {
        if (!isNamedAsOurs(name)) {
            continue;
        }
        // Held while it goes, so that a run that is making it meanwhile finds it gone and makes another.
        if (auto const ended = lockedWhenEnded(*place, name); ended && !place->removeTree(name)) {
            writeSystemLog(LogPriority::Warning,
                           "Could not remove " + (systemPath("/tmp") / name).string()
                               + ", the temporary folder of an ended run: " + std::strerror(errno));
        }
    }
}

} // namespace qv::platform
