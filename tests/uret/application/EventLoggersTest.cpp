#include "uret/application/EventConversion.h"
#include "uret/application/TelemetryBatchRelocationEventLogger.h"
#include "uret/application/TelemetryPhaseEventLogger.h"
#include "uret/application/TelemetryRelocationEventLogger.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using Installation = Telemetry::InstallationEvent;
using testing::ElementsAre;
using uret::Value;
using uret::ValueMap;

constexpr auto secondsProperty = "Time since phase started (seconds)";

class ManualTimer
{
public:
    static inline qint64 now = 0;

    void start() { m_start = now; }
    [[nodiscard]] bool isValid() const { return m_start.has_value(); }
    [[nodiscard]] qint64 elapsed() const { return now - m_start.value(); }

private:
    std::optional<qint64> m_start;
};

/// Installs itself as the sink, and keeps the properties that each report would be sent with.
struct EventLoggers : testing::Test, Telemetry
{
    EventLoggers() { GlobalTelemetry::instance().setTarget(*this); }
    ~EventLoggers() override { GlobalTelemetry::instance().resetTarget(); }

    void setEnabled(bool) override {}
    [[nodiscard]] bool isEnabled() const override { return true; }
    void log(InstallationEvent const& event) override { reports.push_back(toURETEvent(event).properties()); }
    void log(RelocationEvent const& event) override { reports.push_back(toURETEvent(event).properties()); }
    void log(BatchRelocationEvent const& event) override { reports.push_back(toURETEvent(event).properties()); }
    void log(UsageStatistics const&) override {}

    std::vector<ValueMap> reports;
};

TEST_F(EventLoggers, ADownloadIsTimedFromItsEnqueueing)
{
    TelemetryDownloadEventLogger<ManualTimer> logger;
    logger.update("Lumbra", "7.1.0", 3'221'225'472 + 1'048'575, Installation::InstallerType::Player,
                  Installation::InstallationType::ReInstallation, Installation::Source::InstallMedia);

    logger.log(DownloadEventLogger::State::Enqueued, {});
    ManualTimer::now += 1000;
    logger.log(DownloadEventLogger::State::Started, {});
    ManualTimer::now += 1500;
    logger.log(DownloadEventLogger::State::Failed, "Zu früh");
    ManualTimer::now += 500;
    logger.log(DownloadEventLogger::State::Succeeded, "ignored");

    ValueMap const failed{{"Phase", "Download"},
                          {"State", "Failed"},
                          {secondsProperty, 2.5},
                          {"Failure reason", "Zu früh"},
                          {"Package name", "Lumbra"},
                          {"Package version", "7.1.0"},
                          {"Installer type", "Player"},
                          {"Installation type", "Re-installation"},
                          {"Installer size (MB)", std::uint64_t{3072}},
                          {"Source", "InstallMedia"}};
    auto succeeded = failed;
    succeeded["State"] = "Succeeded";
    succeeded[secondsProperty] = 3.0;
    succeeded["Failure reason"] = "";
    EXPECT_THAT(reports, ElementsAre(failed, succeeded));
}

TEST_F(EventLoggers, WhatIsNotKnownOfAnInstallationIsReportedAsSuch)
{
    TelemetryInstallationEventLogger<QElapsedTimer> logger;
    logger.update({}, {}, 0, {}, {}, static_cast<Installation::Source>(9));

    logger.log(InstallationEventLogger::State::Succeeded, {});

    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0]["Phase"], Value("Installation"));
    EXPECT_EQ(reports[0][secondsProperty], Value(0.0));
    EXPECT_EQ(reports[0]["Installer type"], Value("Unknown"));
    EXPECT_EQ(reports[0]["Source"], Value("Unknown"));
}

TEST_F(EventLoggers, RelocationsAreReportedSinglyAndAsABatch)
{
    TelemetryRelocationEventLogger single;
    TelemetryBatchRelocationEventLogger batch;

    single.log("Sivort", RelocationEventLogger::State::Succeeded, "ignored");
    single.log("Pellion", RelocationEventLogger::State::Failed, "Disk full");
    single.log("Corvane", RelocationEventLogger::State{}, {});
    batch.log(BatchRelocationEventLogger::State::PartiallySucceeded, 2, 5);
    batch.log(static_cast<BatchRelocationEventLogger::State>(3), 2, 5);

    EXPECT_THAT(reports,
                ElementsAre(ValueMap{{"State", "Succeeded"}, {"Failure reason", ""}, {"Package name", "Sivort"}},
                            ValueMap{{"State", "Failed"}, {"Failure reason", "Disk full"}, {"Package name", "Pellion"}},
                            ValueMap{{"State", "Partially Succeeded"},
                                     {"Failed count", std::uint64_t{2}},
                                     {"Succeeded count", std::uint64_t{5}}}));
}

} // namespace
} // namespace qv::cloud::client
