/*
 * Compares the space that a self-update needs with what the volumes offer, before anything is
 * downloaded. The constructor gathers what stays the same between checks: the updater's size and
 * two of the folders. `start` adds the download's size and folder, runs the shared size rules and
 * turns their outcome into exactly one signal, with each failure logged before it is emitted.
 */
#include "client/deployment/selfupdate/RealSelfUpdateDownloadSizeCheck.h"

#include "client/common/Conversions.h"
#include "client/common/FileSystemFunctions.h"
#include "client/deployment/selfupdate/SelfUpdateLocations.h"
#include "client/deployment/selfupdate/SelfUpdateSizeCheck.h"
#include "uret/application/EventLoggers.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace qv::cloud::client {
namespace {

/// 0 when it cannot be measured, which fails every check rather than the start of the application.
std::uint64_t measureHelperTool()
{
    try {
        return sizeOnDiskInBytes(toBoostFilesystemPath(SelfUpdateLocations::helperToolSourcePath()));
    } catch (std::runtime_error const&) {
        // The size rules reject 0 with `std::invalid_argument`, so a later `start` ends in its
        // general handler and emits a failure without a user message.
        return 0;
    }
}

} // namespace

RealSelfUpdateDownloadSizeCheck::RealSelfUpdateDownloadSizeCheck(DownloadEventLogger& logger)
    : m_helperToolSize(measureHelperTool())
    , m_handOverVolumeFolder(SelfUpdateLocations::handOverVolumeFolder())
    , m_installPath(SelfUpdateLocations::installPath())
    , m_logger(logger)
{
}

void RealSelfUpdateDownloadSizeCheck::start(ProductDownloadInfo const& info, QString const& downloadDir)
{
    try {
        // Returns normally only if every volume has enough room; both kinds of problem arrive as
        // exceptions.
        SelfUpdateSizeCheck<QStorageInfo>::checkSpaceForSelfUpdate({
            .downloadSize = info.file.size,
            .helperToolSize = m_helperToolSize,
            .downloadDir = downloadDir,
            .helperToolDir = QDir(m_handOverVolumeFolder),
            .installDir = m_installPath,
        });
    } catch (insufficient_disk_space_error const& error) {
        // This type does not derive from `std::exception`, so the handler below would not catch
        // it. Its message names the short volumes and is passed on to the user.
        qDebug() << "Self update failed: insufficient diskspace " << error.message;
        fail("Insufficient diskspace", error.message);
        return;
    } catch (std::exception const& error) {
        qDebug() << "Self update failed: " << error.what();
        // The reason goes to the log alone; the user gets an empty message.
        fail(error.what(), {});
        return;
    }
    qDebug() << "Sufficient diskspace for self-update is available";
    Q_EMIT success(info);
}

void RealSelfUpdateDownloadSizeCheck::fail(QString const& loggedReason, QString const& userMessage)
{
    m_logger.log(DownloadEventLogger::State::Failed, loggedReason);
    Q_EMIT failure(userMessage);
}

} // namespace qv::cloud::client

#include "moc_RealSelfUpdateDownloadSizeCheck.cpp"
