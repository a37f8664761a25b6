/*
 * Gives the calling thread a mount namespace of its own, mounts a tmpfs with a fixed owner and
 * mode there and reports its kind as FAT. A step that fails stores its reason and ends the
 * constructor early. The destructor therefore undoes only what the descriptors and `m_mounted`
 * show as done.
 */
#include "tests/support/VolumeWithoutOwners.h"

#include "platform/Volumes.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace qv::test {
namespace {

// Reads `errno`, so call it right after the failed call.
std::string failed(char const* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

VolumeWithoutOwners::VolumeWithoutOwners(boost::filesystem::path mountPoint, unsigned owner, unsigned mode)
    : m_mountPoint(std::move(mountPoint))
    , m_owner(owner)
    , m_mode(mode)
{
    boost::filesystem::create_directories(m_mountPoint);
    // Both are opened before `unshare`, while they still refer to the place to return to.
    m_formerFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_formerNamespace = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (m_formerNamespace < 0) {
        m_unavailable = failed("no mount namespace to return to");
        return;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        m_unavailable = failed("no mount namespace of our own");
        return;
    }
    // The file system reads the mode in octal digits, as chmod does.
    std::ostringstream options;
    // `std::oct` comes after the owner, which stays decimal: owner 1000 and mode 0755 give
    // "uid=1000,gid=1000,mode=755".
    options << "size=4m,uid=" << owner << ",gid=" << owner << ",mode=" << std::oct << mode;
    // Private propagation first, or the new mount could spread to the namespace that this one was
    // copied from.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("drive", m_mountPoint.c_str(), "tmpfs", 0, options.str().c_str()) != 0) {
        m_unavailable = failed("no mount");
        return;
    }
    m_mounted = true;
    platform::overrideFileSystemKind(m_mountPoint, platform::FileSystemKind::MsDos);
}

VolumeWithoutOwners::~VolumeWithoutOwners()
{
    platform::overrideFileSystemKind({}, std::nullopt);
    if (m_mounted) {
        ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    }
    if (m_formerNamespace >= 0) {
        ::setns(m_formerNamespace, CLONE_NEWNS);
        ::close(m_formerNamespace);
    }
    // Entering a namespace takes the thread to its root.
    if (m_formerFolder >= 0) {
        [[maybe_unused]] auto const back = ::fchdir(m_formerFolder);
        ::close(m_formerFolder);
    }
}

void VolumeWithoutOwners::makeFolder(boost::filesystem::path const& relative) const
{
    auto const folder = m_mountPoint / relative;
    boost::filesystem::create_directories(folder);
    // `chmod` sets the mode exactly, whatever the umask left at creation.
    if (::chown(folder.c_str(), m_owner, m_owner) != 0 || ::chmod(folder.c_str(), m_mode) != 0) {
        throw std::runtime_error(failed(folder.c_str()));
    }
}

} // namespace qv::test
