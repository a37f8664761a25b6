#pragma once

#include <QString>

namespace qv::cloud::client {

/// The absolute paths that a self-update works with. Its "helper tool" is the updater application in the bundle, not
/// the privileged helper. Safe to call from any thread.
struct SelfUpdateLocations
{
    [[nodiscard]] static QString helperToolSourcePath();
    /// The name of the updater's bundle, in the application's bundle and in its copy.
    [[nodiscard]] static QString updaterName();
    /// A folder on the volume where the updater and the installer are copied for the hand-over: the updater runs from a
    /// copy, because it replaces the bundle that it came in. The copies go to a folder beside this one.
    [[nodiscard]] static QString handOverVolumeFolder();
    /// The application's bundle; for a program outside any, the program's folder.
    [[nodiscard]] static QString installPath();
};

} // namespace qv::cloud::client
