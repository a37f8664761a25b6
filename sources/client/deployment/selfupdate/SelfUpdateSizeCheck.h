#pragma once

#include "client/deployment/diskspace/InstallSize.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace qv::cloud::client {

/// What a self-update writes, and where.
struct SelfUpdateSizeCheckData
{
    std::uint64_t downloadSize = 0;
    std::uint64_t helperToolSize = 0;
    QDir downloadDir{};
    QDir helperToolDir{};
    QDir installDir{};
};

/// A volume that has too little room for a self-update.
struct ShortVolume
{
    QString name;
    std::uint64_t required = 0;
    std::int64_t available = 0;

    friend bool operator==(ShortVolume const&, ShortVolume const&) = default;
};

/// The message for the user.
/// @throws std::invalid_argument when there are no volumes.
[[nodiscard]] QString toQString(std::vector<ShortVolume> const& volumes);

/// No `std::exception`, so that no general handler swallows the one failure that the user can do something about.
struct insufficient_disk_space_error
{
    QString message;
};

/// The rules for how much room a self-update needs on which volume. `StorageInfo` has the interface of `QStorageInfo`.
///
/// Every function throws `std::invalid_argument` for a size of 0, and `std::runtime_error` for a folder whose volume
/// cannot be examined.
template <typename StorageInfo>
class SelfUpdateSizeCheck
{
public:
    using VolumeInfo = ShortVolume;
    using Volumes = std::vector<VolumeInfo>;

    [[nodiscard]] static Volumes volumesWithInsufficientSpaceForSelfUpdate(SelfUpdateSizeCheckData const& data)
    {
        auto const forHelperTool = nonZero(data.helperToolSize, "Helper tool has a size of 0 Bytes");
        auto const forDownload = installerSize(data);
        auto const forInstallation = installSize(forDownload);
        auto const download = volumeOf(data.downloadDir);
        auto const temporary = volumeOf(data.helperToolDir);
        auto const application = volumeOf(data.installDir);

        Volumes volumes;
        if (download == temporary && temporary == application) {
            addIfInsufficientSpace(download, forDownload + forHelperTool + forInstallation, volumes);
        } else if (temporary == application) {
            addIfInsufficientSpace(temporary, forHelperTool + forInstallation, volumes);
            addIfInsufficientSpace(download, forDownload, volumes);
        } else if (download == temporary) {
            addIfInsufficientSpace(download, forDownload + forHelperTool, volumes);
            addIfInsufficientSpace(application, forInstallation, volumes);
        } else if (download == application) {
            addIfInsufficientSpace(download, forDownload + forInstallation, volumes);
            addIfInsufficientSpace(temporary, forHelperTool, volumes);
        } else {
            addIfInsufficientSpace(download, forDownload, volumes);
            addIfInsufficientSpace(application, forInstallation, volumes);
            addIfInsufficientSpace(temporary, forHelperTool, volumes);
        }
        return volumes;
    }

    /// For when the installer and the updater are in place, and only the application's volume matters.
    [[nodiscard]] static Volumes
    volumesWithInsufficientSpaceForSelfUpdateInstallation(SelfUpdateSizeCheckData const& data)
    {
        auto const forInstallation = installSize(installerSize(data));
        Volumes volumes;
        addIfInsufficientSpace(volumeOf(data.installDir), forInstallation, volumes);
        return volumes;
    }

    /// @throws insufficient_disk_space_error
    static void checkSpaceForSelfUpdate(SelfUpdateSizeCheckData const& data)
    {
        throwIfAny(volumesWithInsufficientSpaceForSelfUpdate(data));
    }

    /// @throws insufficient_disk_space_error
    static void checkSpaceForSelfUpdateInstallation(SelfUpdateSizeCheckData const& data)
    {
        throwIfAny(volumesWithInsufficientSpaceForSelfUpdateInstallation(data));
    }

private:
    static void addIfInsufficientSpace(StorageInfo const& storage, std::uint64_t required, Volumes& volumes)
    {
        auto const available = std::max<std::int64_t>(storage.bytesAvailable(), 0);
        if (static_cast<std::uint64_t>(available) < required) {
            volumes.push_back({storage.displayName(), required, available});
        }
    }

    static std::uint64_t nonZero(std::uint64_t size, char const* complaint)
    {
        if (size == 0) {
            throw std::invalid_argument(complaint);
        }
        return size;
    }

    static std::uint64_t installerSize(SelfUpdateSizeCheckData const& data)
    {
        return nonZero(data.downloadSize, "Installer has a size of 0 Bytes");
    }

    static StorageInfo volumeOf(QDir const& folder)
    {
        StorageInfo storage(folder);
        if (!storage.isValid()) {
            throw std::runtime_error("StorageInfo invalid");
        }
        return storage;
    }

    static void throwIfAny(Volumes const& volumes)
    {
        if (!volumes.empty()) {
            throw insufficient_disk_space_error{toQString(volumes)};
        }
    }
};

} // namespace qv::cloud::client
