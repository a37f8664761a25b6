/*
 * Defines the reports and the interface that sinks implement. The event loggers fill a record and
 * pass it to `GlobalTelemetry`, which hands it to the installed sink. `TelemetryURET` turns the
 * three event records into usage events at once, but holds the statistics back for its final
 * event.
 */
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace qv::cloud::client {

/// Where the application reports how it is used.
class Telemetry
{
public:
    // The values are positions in the text table of `EventConversion.cpp`, so the numbers and that
    // table change together.
    enum class State
    {
        Unknown = 0,
        Queued = 1,
        Started = 2,
        Succeeded = 3,
        PartiallySucceeded = 4,
        Failed = 5,
    };

    /// How one phase of a product's deployment ended.
    struct InstallationEvent
    {
        enum class Phase
        {
            Unknown = 0,
            DownloadCheck = 1,
            Download = 2,
            InstallationPreparation = 3,
            Installation = 4,
        };

        enum class InstallerType
        {
            Unknown = 0,
            FullProduct = 1,
            Update = 2,
            Content = 3,
            Player = 4,
        };

        enum class InstallationType
        {
            Unknown = 0,
            InitialInstallation = 1,
            ReInstallation = 2,
        };

        enum class Source
        {
            Unknown = 0,
            HalvexApi = 1,
            InstallMedia = 2,
        };

        Phase phase = Phase::Unknown;
        State state = State::Unknown;
        double secondsSincePhaseStart = 0.0;
        QString failureReason;
        QString packageName;
        QString packageVersion;
        InstallerType installerType = InstallerType::Unknown;
        InstallationType installationType = InstallationType::Unknown;
        std::uint64_t installerSizeMiB = 0;
        Source source = Source::Unknown;
    };

    // `TelemetryRelocationEventLogger` fills the fields by position. Both strings have the same
    // type, so swapping them here would still compile but exchange reason and name.
    struct RelocationEvent
    {
        State state = State::Unknown;
        QString failureReason;
        QString packageName;
    };

    // Filled by position as well: the failed count comes first, and the compiler would not notice
    // a swap.
    struct BatchRelocationEvent
    {
        State state = State::Unknown;
        std::uint32_t failedCount = 0;
        std::uint32_t succeededCount = 0;
    };

    /// What the user did with the window during one run.
    struct UsageStatistics
    {
        std::uint64_t installAllClickCount = 0;
        std::uint64_t productDetailOpenCount = 0;
        std::uint64_t updatesNotInstalledCount = 0;
        std::string productViewStyle;
    };

    virtual ~Telemetry() = default;

    /// The user's consent to send usage data.
    virtual void setEnabled(bool enabled) = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;

    virtual void log(InstallationEvent const& event) = 0;
    virtual void log(RelocationEvent const& event) = 0;
    virtual void log(BatchRelocationEvent const& event) = 0;
    // `TelemetryURET` keeps just the latest statistics, so a call carries the totals of the run so
    // far, not an increase.
    virtual void log(UsageStatistics const& statistics) = 0;
};

} // namespace qv::cloud::client
