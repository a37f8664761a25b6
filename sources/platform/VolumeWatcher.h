#pragma once

#include <boost/filesystem/path.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qv::platform {

/// Reports removable volumes as they come and go, and has a say when one is to be ejected.
///
/// The handlers run one at a time on the watcher's own thread, and never after its destructor has returned. Each gets
/// the mount point as `mountedVolumes` gives it. They must not throw; an empty one is left out.
class VolumeWatcher
{
public:
    struct Handlers
    {
        /// A folder can be filled after it has appeared, so this is repeated whenever a file arrives at its top.
        std::function<void(boost::filesystem::path const&)> mounted;
        std::function<void(boost::filesystem::path const&)> unmounted;
        /// Answers with the reason for refusing, or with nothing to approve.
        std::function<std::optional<std::string>(boost::filesystem::path const&)> ejectRequested;
    };

    /// Volumes that are mounted already are not reported. Throws `std::system_error` when the system gives no watch.
    explicit VolumeWatcher(Handlers handlers);
    ~VolumeWatcher();

    VolumeWatcher(VolumeWatcher const&) = delete;
    VolumeWatcher& operator=(VolumeWatcher const&) = delete;

private:
    class Worker;
    std::unique_ptr<Worker> m_worker;
};

struct EjectResult
{
    bool ejected = false;
    /// Why not: a watcher's refusal, or the system's error text.
    std::string reason;
};

/// Asks every watcher of this root, in any process, and unmounts the volume unless one refuses. Its folder is not
/// deleted but moved to the root's "/var/ejected". Must not be called from a watcher's handler.
[[nodiscard]] EjectResult ejectVolume(boost::filesystem::path const& mountPoint);

} // namespace qv::platform
