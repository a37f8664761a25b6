#include "client/common/FileLocations.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "platform/Bundle.h"
#include "platform/Root.h"
#include "platform/files/FolderTrust.h"

#include <QCoreApplication>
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

QString translated(char const* text)
{
    return QCoreApplication::translate("qv::cloud::client::DownloadFolder", text);
}

/// Of a folder that is no volume without owners.
QString reasonOfDistrust(platform::Trust trust)
{
    using platform::Trust;
    switch (trust) {
    case Trust::OwnerAlone:
    case Trust::TrustedGroup:
        break;
    case Trust::Shared:
        return translated("others may add files to it");
    case Trust::OpenToOthers:
        return translated("others than you may change what is in it");
    case Trust::WrongOwner:
        return translated("it belongs to another user");
    case Trust::Link:
        return translated("it is a link");
    }
    return {};
}

} // namespace

DownloadFolderVerdict judgeDownloadFolder(QUrl const& folder)
{
    auto const verdict = platform::trustOfFolder(toBoostFilesystemPath(folder));
    if (!verdict) {
        switch (errno) {
        case ENOENT:
            // A missing folder is refused, or replaced by the standard one, where it is used.
            return {};
        case EACCES:
            // The walk does not say which of these it met.
            return {.reason =
                        translated("it, or a folder or link on the way to it, belongs to another user, or you may "
                                   "not open it")};
        default:
            return {.reason = QString::fromLocal8Bit(std::strerror(errno))};
        }
    }
    if (verdict->above) {
        return {.reason = translated("others may write in %1, which holds it, and so put another folder in its place")
                              .arg(toQString(*verdict->above))};
    }
    if (verdict->onVolumeWithoutOwners) {
        return {.othersMayChangeDownloads = true};
    }
    if (platform::onlyTrustedMayWrite(verdict->trust)) {
        return {};
    }
    return {.reason = reasonOfDistrust(verdict->trust)};
}

std::optional<QString> reasonToRefuseDownloadFolder(QUrl const& folder)
{
    return judgeDownloadFolder(folder).reason;
}

QString downloadFolderRefusal(QUrl const& folder, QString const& reason)
{
    // Where the Downloads folder itself is refused, as in a home that others may write in, it is no way out.
    auto const isDownloads = QDir::cleanPath(folder.toLocalFile())
                             == QDir::cleanPath(toQString(platform::standardFolder(StandardFolder::UserDownloads)));
    auto const text = isDownloads
                          ? translated("Portavo does not download into %1, because %2. Choose a folder that only you "
                                       "may change.")
                          : translated("Portavo does not download into %1, because %2. Choose a folder that only you "
                                       "may change, such as your Downloads folder.");
    return text.arg(folder.toLocalFile(), reason);
}

QString missingDownloadFolderText(QUrl const& folder)
{
    return translated("Portavo does not download into %1, because it is not there. Connect the drive that holds it, "
                      "or choose another folder, such as your Downloads folder.")
        .arg(folder.toLocalFile());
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
