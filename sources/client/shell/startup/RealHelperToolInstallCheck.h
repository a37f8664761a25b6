#pragma once

#include "client/common/HelperToolInstallCheck.h"
#include "libs/commons/VersionNumber.h"

#include <atomic>

namespace qv::cloud::client {

/// Asks the helper tool for its version and installs it when it is missing or too old. The status is `Checking` until
/// the first `retryInstallation` has run.
class RealHelperToolInstallCheck final : public HelperToolInstallCheck
{
public:
    HelperToolInstallStatus status() const override { return m_status; }
    void retryInstallation() override;

private:
    void askVersion(bool justInstalled);
    void evaluate(commons::VersionNumber const& version, bool justInstalled);
    void setStatus(HelperToolInstallStatus status);

    std::atomic<HelperToolInstallStatus> m_status = HelperToolInstallStatus::Checking;
    bool m_running = false;
};

} // namespace qv::cloud::client
