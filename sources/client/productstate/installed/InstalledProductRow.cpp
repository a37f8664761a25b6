#include "client/productstate/installed/InstalledProductRow.h"

#include "client/productlibrary/IEasyPAL.h"
#include "libs/qvlibs/gp/files/FileName.h"

#include <QDir>
#include <QFileInfo>

namespace qv::cloud::client {

using commons::UPID;
using commons::VersionNumber;
using QV::PA::ERROR_NO_ERROR;

namespace {

InstallLocation toInstallLocation(std::string const& colonPath)
{
    if (colonPath.empty()) {
        return {};
    }

    auto const path = QDir::cleanPath(QString::fromStdString(QV::GP::FileName(colonPath).getPosixPath()));
    return {QUrl::fromLocalFile(path),
            QFileInfo::exists(path) ? InstallLocation::State::Valid : InstallLocation::State::Broken};
}

InstallLocation standaloneLocation(IEasyPAL const& pal, UPID const& upid)
{
    std::string folder;
    auto const error = pal.getInstallDir(upid, QV::PA::eTargetStandalone, folder);
    return error == ERROR_NO_ERROR ? toInstallLocation(folder) : InstallLocation{};
}

/// A folder can outlast the application in it, which then has no version.
InstallLocation applicationLocation(IEasyPAL const& pal, UPID const& upid)
{
    auto location = standaloneLocation(pal, upid);
    VersionNumber version;
    if (location.state == InstallLocation::State::Valid
        && pal.getInstalledVersion(upid, QV::PA::eTargetStandalone, version) == ERROR_NO_ERROR
        && version == VersionNumber{}) {
        location.state = InstallLocation::State::Broken;
    }
    return location;
}

} // namespace

InstallLocation contentLocation(IEasyPAL const& pal, UPID const& upid)
{
    std::string folder;
    return pal.getContentDir(upid, folder) == ERROR_NO_ERROR ? toInstallLocation(folder) : InstallLocation{};
}

bool isToBeFilteredOut(IEasyPAL const& pal, UPID const& upid)
{
    bool isBundle = false;
    if (pal.isBundle(upid, isBundle) != ERROR_NO_ERROR) {
        return false;
    }
    if (isBundle) {
        return true;
    }

    std::string vendor;
    std::string company;
    pal.getVendor(upid, vendor);
    pal.getCompany(upid, company);
    if (!pal.isOemProduct(vendor, company)) {
        return false;
    }

    auto type = QV::PA::eProductTypeUnknown;
    return pal.getProductType(upid, type) != ERROR_NO_ERROR || type == QV::PA::eProductTypePlugin;
}

InstalledProductsScanProduct readInstalledProduct(IEasyPAL const& pal, UPID const& upid)
{
    auto type = QV::PA::eProductTypeUnknown;
    std::string name;
    VersionNumber version;
    pal.getProductType(upid, type);
    pal.getDisplayName(upid, name);
    pal.getInstalledVersion(upid, QV::PA::eTargetHighestVersion, version);

    InstalledProductsScanProduct product{upid, QString::fromStdString(name), version};
    if (type == QV::PA::eProductTypeApplication || type == QV::PA::eProductTypeUtility) {
        product.installDir = applicationLocation(pal, upid);
    } else if (type == QV::PA::eProductTypePlugin) {
        product.installDir = standaloneLocation(pal, upid);
    } else {
        product.contentDir = contentLocation(pal, upid);
    }
    return product;
}

} // namespace qv::cloud::client
