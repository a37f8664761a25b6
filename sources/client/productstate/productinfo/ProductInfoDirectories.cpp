#include "client/productstate/productinfo/ProductInfoDirectories.h"

#include "client/common/LoggingCategories.h"
#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/files/FileName.h"

namespace qv::cloud::client {
namespace {

using QV::GP::FileManager;
using QV::GP::FileName;

constexpr bool withMakerFolder = true;

QString toFolderPath(FileName const& folder)
{
    return QString::fromStdString(folder.getPosixPath() + '/');
}

} // namespace

QString defaultSharedProductInfoDirectory()
{
    FileName folder;
    if (!FileManager::getSharedProgramFiles64Dir(folder, withMakerFolder)
        && !FileManager::getSharedProgramFiles32Dir(folder, withMakerFolder)) {
        qCCritical(lcProductInfoDownload) << "Could not retrieve default shared data directory";
        return {};
    }
    return toFolderPath(folder) + QStringLiteral("Mosswick/");
}

QString defaultUserProductInfoDirectory()
{
    FileName folder;
    if (!FileManager::getUserApplicationDataDir(folder, withMakerFolder, "Portavo")) {
        qCCritical(lcProductInfoDownload) << "Could not retrieve default user data directory";
        return {};
    }
    return toFolderPath(folder);
}

} // namespace qv::cloud::client
