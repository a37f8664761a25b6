#pragma once

#include "uret/application/Telemetry.h"

#include <QString>

#include <cstdint>

namespace qv::cloud::client {

/// Follows the packages that pass through one phase of a deployment, one package at a time.
class PhaseEventLogger
{
public:
    enum class State
    {
        Enqueued = 1,
        Started = 2,
        Succeeded = 3,
        Failed = 4,
    };

    virtual ~PhaseEventLogger() = default;

    /// Describes the package that the following calls of `log` are about.
    virtual void update(QString const& packageName, QString const& packageVersion, std::uint64_t sizeInBytes,
                        Telemetry::InstallationEvent::InstallerType installerType,
                        Telemetry::InstallationEvent::InstallationType installationType,
                        Telemetry::InstallationEvent::Source source) = 0;

    virtual void log(State state, QString const& failureReason) = 0;
};

/// Follows downloads.
class DownloadEventLogger : public PhaseEventLogger
{
};

/// Follows installations.
class InstallationEventLogger : public PhaseEventLogger
{
};

/// Is told how the relocation of one product's content ended.
class RelocationEventLogger
{
public:
    enum class State
    {
        Succeeded = 1,
        Failed = 2,
    };

    virtual ~RelocationEventLogger() = default;

    virtual void log(QString const& packageName, State state, QString const& failureReason) = 0;
};

/// Is told how the relocation of several products ended.
class BatchRelocationEventLogger
{
public:
    enum class State
    {
        Succeeded = 0,
        PartiallySucceeded = 1,
        Failed = 2,
    };

    virtual ~BatchRelocationEventLogger() = default;

    virtual void log(State const& state, std::uint32_t failedCount, std::uint32_t succeededCount) = 0;
};

} // namespace qv::cloud::client
