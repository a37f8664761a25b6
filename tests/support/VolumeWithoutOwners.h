#pragma once

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>

namespace qv::test {

/// A volume that the system takes for a FAT drive, as one is mounted for a user: every file and folder on it shows one
/// owner and mode, those of the mount. It is a small tmpfs, mounted at `mountPoint` in a mount namespace that the
/// calling thread enters for the scope, so nobody else sees it, and its kind is given out as FAT. The programs that the
/// thread starts see it too. Where the kernel allows no such mount, `unavailable` says why and nothing is mounted.
class VolumeWithoutOwners
{
public:
    VolumeWithoutOwners(boost::filesystem::path mountPoint, unsigned owner, unsigned mode);
    ~VolumeWithoutOwners();

    VolumeWithoutOwners(VolumeWithoutOwners const&) = delete;
    VolumeWithoutOwners& operator=(VolumeWithoutOwners const&) = delete;

    [[nodiscard]] std::optional<std::string> const& unavailable() const { return m_unavailable; }

    /// Makes a folder on the volume with the volume's owner and mode, as every folder there shows them.
    void makeFolder(boost::filesystem::path const& relative) const;

private:
    boost::filesystem::path const m_mountPoint;
    unsigned const m_owner;
    unsigned const m_mode;
    int m_formerFolder = -1;
    int m_formerNamespace = -1;
    bool m_mounted = false;
    std::optional<std::string> m_unavailable;
};

} // namespace qv::test
