#include "standins/tracking/TrackingService.h"

#include "libs/qvlibs/gp/text/Base64.h"
#include "platform/PreferenceDomain.h"

// Asio uses std::exchange without including its header.
#include <utility>

#include <boost/process/child.hpp>
#include <boost/process/io.hpp>
#include <gmock/gmock.h>
#include <httplib.h>

#include <csignal>

namespace standins::tracking {
namespace {

using nlohmann::json;

constexpr auto textType = "text/plain; charset=utf-8";

// The low six bits of both '>' and '~' are 62, which Base64 writes as '+'. Whichever of them ends
// a group of three bytes therefore puts a plus into the body.
json const validEvent = {{"event", ">>>~~~"}, {"properties", {{"token", "t"}}}};

// The Base64 text goes in as it is, without percent-escaping, so a '+' reaches the service bare.
std::string bodyOf(json const& payload)
{
    auto const text = payload.dump();
    return "ip=1&data=" + QV::GP::binaryToBase64(text.data(), text.size());
}

int statusOf(httplib::Result const& result)
{
    // A request without any response gives 0, which matches no expected status, so the check fails
    // instead of reading an empty result.
    return result ? result->status : 0;
}

TEST(TrackingService, RefusesAndNotesWhatBreaksTheProtocol)
{
    TrackingService service;
    httplib::Client client("127.0.0.1", service.port());
    json const tokenless = {{"event", "e"}, {"properties", json::object()}};
    // In order: no leading ip=1, data that is not Base64, an empty list, an event outside a list,
    // an event without a token, and 51 copies of a valid event.
    std::vector const bodies{
        std::string("data=W10="), std::string("ip=1&data=%%%"),     bodyOf(json::array()),
        bodyOf(validEvent),       bodyOf(json::array({tokenless})), bodyOf(json(51, validEvent)),
    };

    for (auto const& body : bodies) {
        EXPECT_EQ(statusOf(client.Post("/track", body, textType)), 400) << body;
    }
    EXPECT_EQ(statusOf(client.Post("/track", bodyOf(json::array({validEvent})), "application/json")), 400);
    EXPECT_EQ(statusOf(client.Get("/elsewhere")), 404);

    // Six bodies, the wrong content type and the unknown path make 8 notes.
    EXPECT_EQ(service.violations().size(), bodies.size() + 2);
    EXPECT_THAT(service.events(), testing::IsEmpty());
}

TEST(TrackingService, TheProgramIsReadAndMadeToFailOverHttp)
{
    boost::process::ipstream output;
    boost::process::child program(boost::filesystem::path(PROGRAM_STANDIN_TRACKING_PROGRAM), "--point-application-here",
                                  boost::process::std_out > output);
    int port = 0;
    // Blocks until the program prints its port, which also tells that it has started.
    ASSERT_TRUE(output >> port);
    auto const host = "127.0.0.1:" + std::to_string(port);
    httplib::Client client("127.0.0.1", port);
    auto const get = [&](char const* path) {
        auto const result = client.Get(path);
        return result ? result->body : "";
    };
    auto const body = bodyOf(json::array({validEvent}));
    // Without a plus here, the comparison of events at the end would not show that a bare plus
    // survives the trip.
    ASSERT_THAT(body, testing::HasSubstr("+"));

    qv::platform::PreferenceDomain const shared("com.velmora.Shared", qv::platform::PreferenceScope::User);
    // Read without waiting, so the program must have stored the host before it prints the port.
    EXPECT_EQ(shared.get<std::string>("uret-configuration-host"), host);
    EXPECT_EQ(get("/tracking.cfg"), "TrackingServiceURL = http://" + host + "/track\nVersion = 1\n");

    EXPECT_EQ(statusOf(client.Post("/control/fail?status=500", "", textType)), 200);
    EXPECT_EQ(statusOf(client.Post("/track", body, textType)), 500);
    EXPECT_EQ(statusOf(client.Post("/control/recover", "", textType)), 200);
    EXPECT_EQ(statusOf(client.Post("/track", body, textType)), 200);
    // The post answered with 500 carried the same event, so keeping that one too would give two
    // here.
    EXPECT_EQ(json::parse(get("/control/events")), json::array({validEvent}));

    ::kill(program.id(), SIGTERM);
    program.wait();
    // SIGTERM has to lead to an orderly exit with code 0.
    EXPECT_EQ(program.exit_code(), 0);
}

} // namespace
} // namespace standins::tracking
