#pragma once

#include "client/common/ApplicationLocationCheck.h"

namespace qv::cloud::client {

/// Notices an application that was started from its mounted disk image. Safe to call from any thread.
class RealApplicationLocationCheck final : public ApplicationLocationCheck
{
public:
    explicit RealApplicationLocationCheck(QString const& applicationPath);

    ApplicationLocationStatus status() const override { return m_status; }

private:
    ApplicationLocationStatus const m_status;
};

} // namespace qv::cloud::client
