#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Whether the application runs translated on an Apple-silicon machine. Lives on the GUI thread.
class RunningModeViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRunningInRosettaMode READ isRunningInRosettaMode CONSTANT)

public:
    RunningModeViewModel();

    bool isRunningInRosettaMode() const { return m_isRunningInRosettaMode; }

private:
    bool m_isRunningInRosettaMode = false;
};

} // namespace qv::cloud::client
