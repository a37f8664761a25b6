#include "client/deployment/selfupdate/RealSelfUpdateInstallation.h"

#include "client/common/Conversions.h"
#include "client/common/FileSystemFunctions.h"
#include "client/common/LoggingCategories.h"
#include "client/deployment/selfupdate/SelfUpdateLocations.h"
#include "client/deployment/selfupdate/SelfUpdateSizeCheck.h"
#include "platform/Root.h"
#include "platform/files/Files.h"

#include <QCoreApplication>
#include <QStorageInfo>

#include <boost/filesystem/operations.hpp>

namespace qv::cloud::client {
namespace {

constexpr char openTool[] = "/usr/bin/open";

} // namespace

RealSelfUpdateInstallation::RealSelfUpdateInstallation(StartDetached startDetached)
    : m_helperToolSourcePath(SelfUpdateLocations::helperToolSourcePath())
    , m_helperToolDestinationPath(SelfUpdateLocations::helperToolDestinationPath())
    , m_installPath(SelfUpdateLocations::installPath())
    , m_startDetached(std::move(startDetached))
{
    connect(this, &SelfUpdateInstallation::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
}

void RealSelfUpdateInstallation::start(QString const& installerPath, QString const& version)
{
    if (m_status == Status::Installing) {
        return;
    }

    try {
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
    try {
        copyHelperTool();
        checkForSufficientDiskSpace();
        startSelfUpdate();
    } catch (insufficient_disk_space_error const& error) {
        qCDebug(lcSelfUpdate) << "Self update installation failed due to insufficient disk space" << error.message;
        fail(error.message);
        return;
    } catch (std::exception const& error) {
        fail(error);
        return;
    }
    Q_EMIT quit();
}

void RealSelfUpdateInstallation::copyHelperTool() const
{
    auto const destination = toBoostFilesystemPath(m_helperToolDestinationPath);
    boost::system::error_code removal;
    boost::filesystem::remove_all(destination, removal);

    qCDebug(lcSelfUpdate) << "Self update: copying SUHT" << m_helperToolSourcePath << m_helperToolDestinationPath;
    if (removal || !platform::copyDirectory(toBoostFilesystemPath(m_helperToolSourcePath), destination)) {
        throw std::runtime_error("Could not copy the self-update helper tool");
    }
}

void RealSelfUpdateInstallation::checkForSufficientDiskSpace() const
{
    SelfUpdateSizeCheck<QStorageInfo>::checkSpaceForSelfUpdateInstallation(
        {.downloadSize = m_installerSize, .installDir = m_installPath});
}

void RealSelfUpdateInstallation::startSelfUpdate() const
{
    std::vector<std::string> const arguments{
        m_helperToolDestinationPath.toStdString(),
        "--args",
        std::to_string(QCoreApplication::applicationPid()),
        m_installerPath.toStdString(),
        m_installPath.toStdString(),
        m_version.toStdString(),
    };
    QStringList logged;
    std::ranges::transform(arguments, std::back_inserter(logged), QString::fromStdString);
    qCDebug(lcSelfUpdate) << "Self update: starting SUHT" << logged;

    if (!m_startDetached(platform::systemPath(openTool), arguments)) {
        throw std::runtime_error("Could not start the self-update helper tool");
    }
}

bool RealSelfUpdateInstallation::setStatus(Status status)
{
    if (m_status.exchange(status) == status) {
        return false;
    }
    Q_EMIT statusChanged(status);
    return true;
}

void RealSelfUpdateInstallation::fail(std::exception const& error)
{
    qCDebug(lcSelfUpdate) << "Self update installation failed" << error.what();
    fail(QString());
}

void RealSelfUpdateInstallation::fail(QString const& userMessage)
{
    // Stored first, so that whoever hears of the status on another thread reads the message that belongs to it.
    m_errorMessage.set(userMessage);
    setStatus(Status::Failed);
    Q_EMIT errorMessageChanged(userMessage);
    Q_EMIT failed(userMessage);
}

} // namespace qv::cloud::client

#include "moc_RealSelfUpdateInstallation.cpp"
