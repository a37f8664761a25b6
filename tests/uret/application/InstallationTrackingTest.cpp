#include "uret/application/tracking/EventContext.h"
#include "uret/application/tracking/EventGuard.h"

#include <boost/uuid/string_generator.hpp>
#include <gmock/gmock.h>

namespace tracking::installation {
namespace {

using namespace qv::cloud::client;
using namespace std::chrono_literals;
using qv::uret::ValueMap;
using testing::ElementsAre;

constexpr auto idText = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
constexpr std::uint64_t mib = 1024 * 1024;

EventContext const context{.installationId = boost::uuids::string_generator{}(idText),
                           .installationType = InstallationType::Update,
                           .trigger = InstallationTrigger::System,
                           .source = InstallationSource::InstallMedia,
                           .productType = ProductType::Plugin,
                           .wasPaused = true};

template <typename Record>
void expectEvent(Record const& record, std::string const& name, ValueMap properties)
{
    properties["installation_id"] = idText;
    std::optional<qv::uret::Event> sent;
    send(record, [&](qv::uret::Event event) { sent = std::move(event); });

    ASSERT_TRUE(sent) << name;
    EXPECT_EQ(sent->name(), name);
    EXPECT_EQ(sent->properties(), properties) << name;
    EXPECT_TRUE(sent->cacheable) << name;
}

TEST(InstallationTracking, EachRecordBecomesItsEvent)
{
    auto const& id = context.installationId;

    expectEvent(makeInstallationAttemptEvent(context, "Lumbra", {7, 1, 0, 12}, true, false), "Installation attempt",
                {{"product_name", "Lumbra"},
                 {"product_version", "7.1.0.12"},
                 {"product_type", "PLUGIN"},
                 {"installation_type", "UPDATE"},
                 {"installation_trigger", "SYSTEM"},
                 {"is_first_installation", "True"},
                 {"is_batch_installation", "False"}});
    expectEvent(DiskSpaceCheckEvent{3, 8, "Full", false, id}, "Disk space check",
                {{"artifact_size_mb", std::uint64_t{3}},
                 {"space_requested_mb", std::uint64_t{8}},
                 {"success", "False"},
                 {"failure_reason", "Full"}});
    expectEvent(StartDownloadEvent{true, {}, id}, "Start download", {{"success", "True"}, {"failure_reason", "None"}});
    expectEvent(makeDownloadEndedEvent(context, "Offline", 10 * mib, 3 * mib + 1), "Download ended",
                {{"success", "False"},
                 {"failure_reason", "Offline"},
                 {"time_since_download_started_seconds", std::uint64_t{0}},
                 {"downloaded_data_mb", std::uint64_t{6}},
                 {"was_paused", "True"}});
    expectEvent(StartInstallationEvent{false, "", id}, "Start installation",
                {{"success", "False"}, {"failure_reason", ""}});
    expectEvent(makeInstallationEndedEvent(context, std::nullopt), "Installation ended",
                {{"installation_source", "ULVARRA_HDD"},
                 {"success", "True"},
                 {"failure_reason", "None"},
                 {"time_since_installation_started_seconds", std::uint64_t{0}}});
    expectEvent(LocateAttemptEvent{"Sivort", LocateType::Locate, id}, "Locate attempt",
                {{"product_name", "Sivort"}, {"locate_type", "LOCATE"}});
    expectEvent(LocateAttemptEvent{"Sivort", static_cast<LocateType>(7), id}, "Locate attempt",
                {{"product_name", "Sivort"}, {"locate_type", ""}});
    expectEvent(LocateLibraryEvent{"Sivort", true, {}, id}, "Locate library",
                {{"product_name", "Sivort"}, {"success", "True"}, {"failure_reason", "None"}});
}

TEST(InstallationTracking, EachStepIsTimedFromItsOwnStartAndNothingIsNegative)
{
    auto const now = std::chrono::system_clock::now();
    EventContext attempt{.installationStartTime = now - 1h, .downloadStartTime = now - 2h};

    EXPECT_EQ(makeInstallationEndedEvent(attempt, {}).time_since_installation_started_seconds / 3600, 1U);
    EXPECT_EQ(makeDownloadEndedEvent(attempt, {}, 0, 0).time_since_download_started_seconds / 3600, 2U);

    attempt.downloadStartTime = now + 1h;
    auto const odd = makeDownloadEndedEvent(attempt, {}, mib, 2 * mib);
    EXPECT_EQ(odd.time_since_download_started_seconds, 0U);
    EXPECT_EQ(odd.downloaded_data_mb, 0U);
}

TEST(InstallationTracking, IdsAreRandomUuids)
{
    auto const id = generateInstallationID();

    EXPECT_NE(id, generateInstallationID());
    EXPECT_EQ(id.version(), boost::uuids::uuid::version_random_number_based);
}

TEST(EventGuard, SendsTheRecordOnceUnlessDismissed)
{
    std::vector<FailureReason> sent;
    auto const sender = [&](StartDownloadEvent const& record) { sent.push_back(record.failure_reason); };
    {
        EventGuard atTheEnd(StartDownloadEvent{}, sender);
        atTheEnd.event().failure_reason = "changed";

        EventGuard early(StartDownloadEvent{.failure_reason = "early"}, sender);
        early.send();
        early.send();

        EventGuard dismissed(StartDownloadEvent{.failure_reason = "dismissed"}, sender);
        dismissed.dismiss();
    }
    EXPECT_THAT(sent, ElementsAre("early", "changed"));
}

} // namespace
} // namespace tracking::installation
