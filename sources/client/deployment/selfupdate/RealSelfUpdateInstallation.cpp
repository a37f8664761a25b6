/*
 * Copies the updater and the downloaded installer into a fresh private folder, starts the updater
 * detached and then asks the application to quit. `start` records what to install and `restart`
 * runs the hand-over, which can therefore be repeated with the same installer. The steps share a
 * `HandOver` that each one fills in for the next, and they report problems by throwing. `handOver`
 * catches these, removes the copies and sets the status to `Failed`, from which a new attempt can
 * begin.
 */
#include "client/deployment/selfupdate/RealSelfUpdateInstallation.h"

#include "client/common/Conversions.h"
#include "client/common/FileSystemFunctions.h"
#include "client/common/LoggingCategories.h"
#include "client/deployment/selfupdate/SelfUpdateLocations.h"
#include "client/deployment/selfupdate/SelfUpdateSizeCheck.h"
#include "platform/Root.h"
#include "platform/TemporaryFolder.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/files/Trust.h"

#include <QCoreApplication>
#include <QStorageInfo>

#include <boost/filesystem/operations.hpp>

#include <cerrno>
#include <cstring>

namespace qv::cloud::client {
namespace {

namespace fs = boost::filesystem;

constexpr char openTool[] = "/usr/bin/open";

/// The installer as it lies in the download folder, open, when nobody but us and root can have changed it.
platform::FileDescriptor openCheckedInstaller(fs::path const& installer)
{
    // The checks and the later copy all use this one descriptor, so swapping the file at that path
    // in between has no effect on what is copied.
    auto file = platform::Folder::openFileAt(installer);
    if (!file) {
        throw std::runtime_error("Could not open the installer " + installer.string() + ": " + std::strerror(errno));
    }
    auto const trust = platform::trustOf(file);
    // An unreadable trust is refused as well. The message then takes its reason from `errno`, as
    // there is no trust to describe.
    if (!trust || !platform::onlyTrustedMayWrite(*trust)) {
        throw std::runtime_error("Refused the installer " + installer.string() + ": "
                                 + std::string(trust ? platform::distrustOf(*trust) : std::strerror(errno)));
    }
    return file;
}

} // namespace

RealSelfUpdateInstallation::RealSelfUpdateInstallation(StartDetached startDetached)
    : m_helperToolSourcePath(SelfUpdateLocations::helperToolSourcePath())
    , m_installPath(SelfUpdateLocations::installPath())
    , m_startDetached(std::move(startDetached))
{
    // Queued, because `quit` is emitted on the worker thread while the application object belongs
    // to another: its event loop runs the slot once it gets there. The application object must
    // exist before this constructor runs.
    connect(this, &SelfUpdateInstallation::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
}

void RealSelfUpdateInstallation::start(QString const& installerPath, QString const& version)
{
    // Checked before anything is stored, so a second call cannot change the path, size and version
    // that a running hand-over is using.
    if (m_status == Status::Installing) {
        return;
    }

    try {
        // Measured first because this is the step that can fail. If it throws, path, size and
        // version all keep their former values and still belong together.
        m_installerSize = sizeOnDiskInBytes(toBoostFilesystemPath(installerPath));
    } catch (std::runtime_error const& error) {
        fail(error);
        return;
    }
    m_installerPath = installerPath;
    m_version = version;
    restart();
}

void RealSelfUpdateInstallation::restart()
{
    // `setStatus` returns false if the status was already `Installing`, so two calls cannot both
    // begin a hand-over.
    if (setStatus(Status::Installing)) {
        handOver();
    }
}

SelfUpdateInstallation::Status RealSelfUpdateInstallation::status() const
{
    return m_status;
}

QString RealSelfUpdateInstallation::errorMessage() const
{
    return m_errorMessage.get();
}

void RealSelfUpdateInstallation::handOver()
{
    Q_EMIT started();
    HandOver handedOver;
    // What a failed attempt copied is of no use to anybody; the next attempt makes a folder of its own.
    auto const removeCopies = [&handedOver] {
        // The overload with an error code keeps a failed removal from throwing out of the handlers
        // below, which would skip `fail` and leave the status at `Installing`.
        boost::system::error_code ignored;
        // Still empty if no private folder could be made, in which case there is nothing to
        // remove.
        if (!handedOver.updater.isEmpty()) {
            fs::remove_all(toBoostFilesystemPath(handedOver.updater).parent_path(), ignored);
        }
    };
    try {
        // The order matters: `copyInstaller` derives its folder from the updater path set here,
        // and `startSelfUpdate` needs both paths and the lock.
        copyHelperTool(handedOver);
        checkForSufficientDiskSpace();
        copyInstaller(handedOver);
        startSelfUpdate(handedOver);
    } catch (insufficient_disk_space_error const& error) {
        qCDebug(lcSelfUpdate) << "Self update installation failed due to insufficient disk space" << error.message;
        removeCopies();
        fail(error.message);
        return;
    } catch (std::exception const& error) {
        removeCopies();
        fail(error);
        return;
    }
    // Reached only once the updater has been started. The status stays `Installing`, so further
    // calls to `start` or `restart` do nothing while the application shuts down.
    Q_EMIT quit();
}

void RealSelfUpdateInstallation::copyHelperTool(HandOver& handOver) const
{
    // The run's own temporary folder goes when the application ends, while the updater is still at work.
    auto folder = platform::TemporaryFolder::makeLasting();
    if (!folder) {
        throw std::runtime_error("There is no private folder for the self-update helper tool");
    }
    auto const destination = folder->path / toBoostFilesystemPath(SelfUpdateLocations::updaterName());
    // Set before the copying starts, so that `handOver` can find and remove the folder even if the
    // copy breaks off halfway.
    handOver.updater = toQString(destination);
    handOver.folderLock = std::move(folder->lock);

    qCDebug(lcSelfUpdate) << "Self update: copying SUHT" << m_helperToolSourcePath << handOver.updater;
    if (!platform::copyDirectory(toBoostFilesystemPath(m_helperToolSourcePath), destination)) {
        throw std::runtime_error("Could not copy the self-update helper tool");
    }
}

void RealSelfUpdateInstallation::copyInstaller(HandOver& handOver) const
{
    auto const installer = toBoostFilesystemPath(m_installerPath);
    auto const file = openCheckedInstaller(installer);
    auto const folder = toBoostFilesystemPath(handOver.updater).parent_path();
    auto const handOverFolder = platform::Folder::open(folder);
    constexpr bool replace = false;
    // The folder is tested first, as it may not have been opened. The content comes from the
    // checked descriptor, and only the file name is taken from the path.
    if (!handOverFolder
        || !handOverFolder->writeFile(installer.filename().string(), file, replace, platform::readableByAll)) {
        throw std::runtime_error("Could not copy the installer into " + folder.string() + ": " + std::strerror(errno));
    }
    // Filled in only after the copy has succeeded, so the updater is never handed the path of a
    // missing installer.
    handOver.installer = toQString(folder / installer.filename());
}

void RealSelfUpdateInstallation::checkForSufficientDiskSpace() const
{
    SelfUpdateSizeCheck<QStorageInfo>::checkSpaceForSelfUpdateInstallation(
        {.downloadSize = m_installerSize, .installDir = m_installPath});
}

void RealSelfUpdateInstallation::startSelfUpdate(HandOver const& handOver) const
{
    // `open` takes the first entry as the application to launch and passes everything after
    // `--args` on to it: process ID, installer, install path and version, in that order.
    std::vector<std::string> const arguments{
        handOver.updater.toStdString(),
        "--args",
        std::to_string(QCoreApplication::applicationPid()),
        handOver.installer.toStdString(),
        m_installPath.toStdString(),
        m_version.toStdString(),
    };
    QStringList logged;
    std::ranges::transform(arguments, std::back_inserter(logged), QString::fromStdString);
    qCDebug(lcSelfUpdate) << "Self update: starting SUHT" << logged;

    if (!m_startDetached(platform::systemPath(openTool), arguments, handOver.folderLock)) {
        throw std::runtime_error("Could not start the self-update helper tool");
    }
}

bool RealSelfUpdateInstallation::setStatus(Status status)
{
    // The exchange reads and writes in one step, so if two threads set the same new status, only
    // one of them gets true and emits the signal.
    if (m_status.exchange(status) == status) {
        return false;
    }
    Q_EMIT statusChanged(status);
    return true;
}

void RealSelfUpdateInstallation::fail(std::exception const& error)
{
    qCDebug(lcSelfUpdate) << "Self update installation failed" << error.what();
    // The exception's text stays in the log. The empty message also replaces one left by an
    // earlier lack of space.
    fail(QString());
}

void RealSelfUpdateInstallation::fail(QString const& userMessage)
{
    // Stored first, so that whoever hears of the status on another thread reads the message that belongs to it.
    m_errorMessage.set(userMessage);
    // The result is ignored on purpose: if `start` fails twice in a row while measuring the
    // installer, `statusChanged` is emitted once but `failed` twice, so every attempt gets its
    // answer.
    setStatus(Status::Failed);
    Q_EMIT errorMessageChanged(userMessage);
    Q_EMIT failed(userMessage);
}

} // namespace qv::cloud::client

#include "moc_RealSelfUpdateInstallation.cpp"
