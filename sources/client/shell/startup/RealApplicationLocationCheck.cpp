/*
 * Looks once, at construction, whether the application's path lies on a read-only volume; `status`
 * then reads a constant and needs no lock.
 */
#include "client/shell/startup/RealApplicationLocationCheck.h"

#include "client/common/Conversions.h"
#include "platform/Volumes.h"

namespace qv::cloud::client {

RealApplicationLocationCheck::RealApplicationLocationCheck(QString const& applicationPath)
    : m_status(platform::isOnReadOnlyVolume(toBoostFilesystemPath(applicationPath))
                   ? ApplicationLocationStatus::ReadOnly
                   : ApplicationLocationStatus::Writable)
{
}

} // namespace qv::cloud::client
