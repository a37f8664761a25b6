#pragma once

#include "client/common/LogMessage.h"

#include <QObject>

namespace qv::cloud::client {

/// The one channel through which services tell the user something. Keeps no state; safe to call from any thread.
class LogModel final : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void log(qv::cloud::client::LogMessage const& message);

Q_SIGNALS:
    void logged(qv::cloud::client::LogMessage message);
};

} // namespace qv::cloud::client
