/*
 * Runs the helper tool's check as a small cycle: `retryInstallation` asks for the version, and
 * `evaluate` either settles the status or installs the tool and asks once more. `m_running` spans
 * the whole cycle, so that only one runs at a time.
 */
#include "client/shell/startup/RealHelperToolInstallCheck.h"

#include "client/common/Conversions.h"
#include "helper/Client.h"

#include <QDebug>
#include <QPointer>

#include <utility>

namespace qv::cloud::client {
namespace {

bool installHelper()
{
    try {
        return helper::Client::instance().installService();
    } catch (std::exception const& error) {
        qWarning() << "Could not install the helper tool:" << error.what();
        return false;
    }
}

} // namespace

void RealHelperToolInstallCheck::retryInstallation()
{
    // Sets the flag and reads its old value in one step; a call during a running cycle changes
    // nothing.
    if (std::exchange(m_running, true)) {
        return;
    }
    setStatus(HelperToolInstallStatus::Checking);
    askVersion(false);
}

void RealHelperToolInstallCheck::askVersion(bool justInstalled)
{
    // The answer comes on the main thread, which is also the one that destroys us.
    auto const onVersion = [self = QPointer(this), justInstalled](commons::VersionNumber version) {
        if (self) {
            // Queued to our own thread, so `evaluate` never runs inside `askVersion`, not even
            // when the error path below answers at once.
            QMetaObject::invokeMethod(
                self, [=] { self->evaluate(version, justInstalled); }, Qt::QueuedConnection);
        }
    };
    try {
        helper::Client::instance().serviceVersion(onVersion);
    } catch (std::exception const& error) {
        qWarning() << "Could not look for the helper tool:" << error.what();
        // A failed query counts as an empty version, so the cycle still comes to an end through
        // `evaluate`.
        onVersion({});
    }
}

void RealHelperToolInstallCheck::evaluate(commons::VersionNumber const& version, bool justInstalled)
{
    qDebug().noquote() << "Helper tool version" << toQString(version, 4);
    bool const current = version >= helper::getPVHVersion();
    // `justInstalled` limits a cycle to one installation. If the version is still too old
    // afterwards, the status becomes `NotInstalled` instead of looping.
    if (!current && !justInstalled && installHelper()) {
        askVersion(true);
        return;
    }
    // Cleared before the signal, so that a receiver may call `retryInstallation` straight away.
    m_running = false;
    setStatus(current ? HelperToolInstallStatus::Current : HelperToolInstallStatus::NotInstalled);
}

void RealHelperToolInstallCheck::setStatus(HelperToolInstallStatus status)
{
    // Signals changes only. The first cycle, for example, finds the status at `Checking` already
    // and emits nothing until the result is there.
    if (m_status.exchange(status) != status) {
        Q_EMIT helperToolInstallStatusChanged(status);
    }
}

} // namespace qv::cloud::client
