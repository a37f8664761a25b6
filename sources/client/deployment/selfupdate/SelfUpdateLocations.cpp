/*
 * Works out where the installed application, the updater inside it and the temporary volume are.
 * The updater's path is built from the install path, so both follow the same fallback.
 */
#include "client/deployment/selfupdate/SelfUpdateLocations.h"

#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"

#include <QCoreApplication>

#include <stdexcept>

namespace qv::cloud::client {
namespace {

constexpr char bundleName[] = "Portavo Updater.app";

} // namespace

QString SelfUpdateLocations::helperToolSourcePath()
{
    return installPath() + "/Contents/Resources/" + updaterName();
}

QString SelfUpdateLocations::updaterName()
{
    return QString::fromLatin1(bundleName);
}

QString SelfUpdateLocations::handOverVolumeFolder()
{
    return toQString(SystemTemporaryPath::path());
}

QString SelfUpdateLocations::installPath()
{
    try {
        // Throws when no bundle root can be determined, as for a program run outside a bundle; its
        // own folder then serves instead.
        return appRootDir().absolutePath();
    } catch (std::runtime_error const&) {
        return QCoreApplication::applicationDirPath();
    }
}

} // namespace qv::cloud::client
