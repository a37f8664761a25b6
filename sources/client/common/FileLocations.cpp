#include "client/common/FileLocations.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "platform/Bundle.h"
#include "platform/Root.h"
#include "platform/files/FolderTrust.h"

#include <QDebug>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

using platform::StandardFolder;

QUrl created(boost::filesystem::path const& folder)
{
    if (!QDir().mkpath(toQString(folder))) {
        qWarning() << "Could not create" << toQString(folder);
    }
    return toQUrl(folder);
}

struct Location
{
    char const* name;
    QUrl (Configuration::*get)() const;
    void (Configuration::*set)(QUrl const&);
    QUrl (*standard)();
};

constexpr std::array locations{
    Location{"Download", &Configuration::downloadLocation, &Configuration::setDownloadLocation,
             standardDownloadLocation},
    Location{"App", &Configuration::appLocation, &Configuration::setAppLocation, standardAppLocation},
    Location{"Content", &Configuration::contentLocation, &Configuration::setContentLocation, standardContentLocation},
    Location{"VST", &Configuration::vstLocation, &Configuration::setVstLocation, standardVstLocation},
    Location{"VST 64", &Configuration::vst64Location, &Configuration::setVst64Location, standardVstLocation},
};

} // namespace

std::optional<QString> reasonToRefuseDownloadFolder(QUrl const& folder)
{
    auto const verdict = platform::trustOfFolder(toBoostFilesystemPath(folder));
    if (!verdict) {
        switch (errno) {
        case ENOENT:
            // A missing folder is refused, or replaced by the standard one, where it is used.
            return std::nullopt;
        case EACCES:
            return QStringLiteral("a link or a folder of another user leads to it");
        default:
            return QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    if (verdict->above) {
        return QStringLiteral("others may put something else in its place in ") + toQString(*verdict->above);
    }
    if (platform::onlyTrustedMayWrite(verdict->trust)) {
        return std::nullopt;
    }
    auto const reason = platform::distrustOf(verdict->trust);
    return QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
}

QUrl standardDownloadLocation()
{
    return created(standardFolder(StandardFolder::UserDownloads));
}

QUrl standardAppLocation()
{
    return created(standardFolder(StandardFolder::Applications) / "Velmora");
}

QUrl standardContentLocation()
{
    return created(standardFolder(StandardFolder::SharedDocuments));
}

QUrl standardVstLocation()
{
    return created(platform::systemPath("/Library/Audio/Plug-Ins/VST"));
}

void verifyFileLocations(Configuration& configuration)
{
    for (auto const& location : locations) {
        if (QFileInfo::exists((configuration.*location.get)().toLocalFile())) {
            continue;
        }
        auto const standard = location.standard();
        (configuration.*location.set)(standard);
        qInfo().noquote() << location.name << "location set to default" << standard.toLocalFile();
    }
}

boost::filesystem::path SystemTemporaryPath::path()
{
    if (auto folder = platform::temporaryFolder()) {
        return *std::move(folder);
    }
    throw std::runtime_error("There is no private temporary folder in " + platform::root().string());
}

QDir appRootDir()
{
    auto const bundle = platform::applicationBundle();
    if (!bundle) {
        throw std::runtime_error("Bundle directory not found");
    }
    return toQDir(*bundle);
}

} // namespace qv::cloud::client
