#include "uret/application/TelemetryURET.h"
#include "libs/httptransport/Transport.h"

#include "standins/tracking/TrackingService.h"
#include "tests/support/Wait.h"
#include "uret/application/GlobalTelemetry.h"
#include "uret/application/TelemetryBatchRelocationEventLogger.h"
#include "uret/application/TelemetryRelocationEventLogger.h"
#include "uret/application/tracking/Send.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using nlohmann::json;
using testing::ElementsAre;

constexpr commons::VersionNumber version{1, 13, 2, 135, true};

TEST(TelemetryURET, ReportsReachTheServiceUntilTheUserOptsOut)
{
    httptransport::Transport transport;
    standins::tracking::TrackingService service;
    service.pointApplicationHere();
    auto& holder = GlobalTelemetry::instance();
    TelemetryRelocationEventLogger relocations;
    {
        TelemetryURET sink(version, transport);
        relocations.log("too early", RelocationEventLogger::State::Succeeded, {});
        EXPECT_FALSE(holder.isEnabled());

        holder.setTarget(sink);
        EXPECT_TRUE(holder.isEnabled());
        holder.log(Telemetry::InstallationEvent{});
        relocations.log("Lumbra", RelocationEventLogger::State::Succeeded, {});
        TelemetryBatchRelocationEventLogger().log(BatchRelocationEventLogger::State::Failed, 1, 0);
        sendInstallFunction({.success = true});

        holder.setEnabled(false);
        EXPECT_FALSE(sink.isEnabled());
        holder.log(Telemetry::InstallationEvent{});
        EXPECT_TRUE(test::waitUntil([&] { return service.events().size() >= 7; }));
        holder.resetTarget();
    }

    ASSERT_THAT(service.eventNames(), ElementsAre("$create_alias", "Application start", "Installation", "Relocation",
                                                  "Batch Relocation", "Start installation", "Opt out"));
    auto const properties = service.events().back().at("properties");
    auto const screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(properties.at("Screen count"), 1);
    EXPECT_EQ(properties.at("Screen resolutions (x, y)"), json::array({{screen.width(), screen.height()}}));
}

TEST(TelemetryURET, TheFinalEventCarriesTheLastStatisticsIntoTheCache)
{
    httptransport::Transport transport;
    standins::tracking::TrackingService service;
    service.pointApplicationHere();
    service.fail(503);
    {
        TelemetryURET sink(version, transport);
        sink.log(Telemetry::UsageStatistics{9, 9, 9, "Card"});
        sink.log(Telemetry::UsageStatistics{1, 2, 3, "List"});
    }

    QFile file(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/uret_cache");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto const cache = json::parse(file.readAll().toStdString());
    ASSERT_EQ(cache.size(), 2U);
    EXPECT_EQ(cache[1].at("event"), "Application end");
    auto const& properties = cache[1].at("properties");
    EXPECT_EQ(properties.at("Feature:InstallAllFullProducts:ClickCount"), 1);
    EXPECT_EQ(properties.at("Feature:ProductDetailView:OpenCount"), 2);
    EXPECT_EQ(properties.at("Feature:UpdatesNotInstalled:Count"), 3);
    EXPECT_EQ(properties.at("Feature:ProductViewStyle:LastUsed"), "List");
}

} // namespace
} // namespace qv::cloud::client
