/*
 * Lists mounted volumes from a shared snapshot and measures their space on request.
 * `getNumVolumes` replaces the snapshot for all threads, and `getVolumeInfo` copies one entry out
 * of it, both under the mutex. The space functions use neither: they ask the platform anew for the
 * mount point.
 */
#include "libs/qvlibs/gp/system/VolumeManager.h"

#include "platform/Volumes.h"

#include <mutex>
#include <vector>

namespace QV::GP {
namespace {

constexpr std::uint64_t kBytesPerKiB = 1024;

std::mutex g_volumesMutex;
std::vector<qv::platform::Volume> g_volumes;

qv::platform::VolumeSpace spaceOf(VolumeInfo const& volume)
{
    return qv::platform::volumeSpace(volume.mountPoint).value_or(qv::platform::VolumeSpace{});
}

} // namespace

std::uint64_t VolumeInfo::getFreeSpace() const
{
    // Rounds down, so 1,500 bytes count as 1 KiB.
    return spaceOf(*this).availableBytes / kBytesPerKiB;
}

std::uint64_t VolumeInfo::getTotalSpace() const
{
    return kind == eKindHome ? 0 : spaceOf(*this).totalBytes / kBytesPerKiB;
}

unsigned VolumeManager::getNumVolumes()
{
    std::scoped_lock const lock(g_volumesMutex);
    g_volumes = qv::platform::mountedVolumes();
    return static_cast<unsigned>(g_volumes.size());
}

bool VolumeManager::getVolumeInfo(unsigned index, VolumeInfo& info)
{
    std::scoped_lock const lock(g_volumesMutex);
    // Lets a caller ask for an index without counting first; a filled list is kept, so indices
    // stay stable between counts.
    if (g_volumes.empty()) {
        g_volumes = qv::platform::mountedVolumes();
    }
    if (index >= g_volumes.size()) {
        return false;
    }
    auto const& volume = g_volumes[index];
    bool const isFixed = volume.kind == qv::platform::VolumeKind::Fixed;
    info = {volume.name, volume.mountPoint, isFixed ? VolumeInfo::eKindFixed : VolumeInfo::eKindRemovable};
    return true;
}

} // namespace QV::GP
