#include "libs/commons/CatalogueConstants.h"
#include "libs/httptransport/Transport.h"
#include "sdk/Client.h"
#include "standins/cloud/Accounts.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/process/args.hpp>
#include <boost/process/child.hpp>
#include <boost/process/io.hpp>
#include <gmock/gmock.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <memory>
#include <regex>

namespace standins::cloud {

namespace {

namespace sdk = qv::cloud::sdk;
using nlohmann::json;
using testing::HasSubstr;

/// The running program, driven as a journey drives it.
class Program
{
public:
    explicit Program(std::vector<std::string> const& arguments)
        : m_process(boost::filesystem::path{PROGRAM_STANDIN_CLOUD_PROGRAM}, boost::process::args = arguments,
                    boost::process::std_out > m_output)
    {
        std::string line;
        // Blocks until the first line is there or the output ends. A program that quits at once
        // therefore leaves port 0 and an empty token instead of a hanging test.
        std::getline(m_output, line);
        std::smatch match;
        // The whole line has to match: "port=4711 token=abc" gives port 4711 and the token "abc".
        if (std::regex_match(line, match, std::regex{R"(port=(\d+) token=(\w+))"})) {
            m_port = std::stoi(match[1]);
            m_appToken = match[2];
        }
    }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] sdk::Client client() const
    {
        // The client gets a plain pointer to the transport, so it must not be used after this
        // object is gone. Stopping the process does no harm to it, because the transport lives
        // here and not in the program.
        return {m_appToken, {.scheme = "http", .host = "127.0.0.1", .port = m_port, .transport = m_transport.get()}};
    }

    json control(std::string const& method, std::string const& command, json const& arguments = json::object(),
                 int expectedStatus = 200) const
    {
        httplib::Request request;
        request.method = method;
        request.path = "/control/" + command;
        request.body = method == "GET" ? "" : arguments.dump();
        auto const response = httplib::Client{"127.0.0.1", m_port}.send(request).value();
        // A refusal can be expected as well, but its body must be JSON like that of any other
        // reply, since it is parsed below.
        EXPECT_EQ(response.status, expectedStatus) << response.body;
        return json::parse(response.body);
    }

    int wait()
    {
        m_process.wait();
        return m_process.exit_code();
    }

    // Sends SIGTERM instead of killing the process outright, so that the program can still finish
    // in order and choose the exit code that tells of violations.
    int stop()
    {
        ::kill(m_process.id(), SIGTERM);
        return wait();
    }

private:
    std::unique_ptr<qv::httptransport::Transport> const m_transport = std::make_unique<qv::httptransport::Transport>();
    // Must be declared before the process, which is given this stream when it is constructed.
    boost::process::ipstream m_output;
    boost::process::child m_process;
    int m_port = 0;
    std::string m_appToken;
};

class StandInCloudProgram : public testing::Test
{
protected:
    qv::test::TemporaryRoot root;
    std::string const state = (root / "state").string();
    // Adds three generated products to the catalogue for this run only; the restart test counts on
    // that number.
    Program program{{"--state", state, "--products", "3"}};
    sdk::Client const client = program.client();
    sdk::Session session = client.logIn({demoEmail, demoPassword}).get();
};

TEST_F(StandInCloudProgram, AccountsAndTokensOutliveARestart)
{
    program.control("POST", "accounts", {{"email", "ada@velmora.example"}, {"password", "a secret"}});
    auto const storedRefreshToken = session.refreshToken();
    // Logging in by a refresh token must not use it up, because the same token is tried again
    // after the restart.
    client.tokenLogIn(storedRefreshToken).get();
    auto const owned = client.retrieveOwnedProducts(session).get();
    ASSERT_EQ(program.stop(), 0);

    // Takes the same port, to which the client and its session are bound, and the same state
    // folder. The generated products are not asked for again, which is why three fewer are owned
    // below.
    Program const again{{"--state", state, "--port", std::to_string(program.port())}};

    EXPECT_EQ(client.retrieveOwnedProducts(session).get().size(), owned.size() - 3);
    // A refresh would have replaced this token. As it is unchanged, the access token itself was
    // still accepted after the restart.
    EXPECT_EQ(session.refreshToken(), storedRefreshToken);
    EXPECT_NO_THROW(client.tokenLogIn(storedRefreshToken).get());
    EXPECT_NO_THROW(client.logIn({"ada@velmora.example", "a secret"}).get());
    // Neither the password nor the refresh token may appear in the file as plain text, although
    // both still work.
    EXPECT_THAT(qv::test::readFile(root / "state/accounts.json"),
                Not(AnyOf(HasSubstr("a secret"), HasSubstr(storedRefreshToken))));
}

TEST_F(StandInCloudProgram, RefusesAPortThatIsInUse)
{
    // The second program has to end by itself, as nothing here sends it a signal.
    EXPECT_EQ(Program({"--state", state, "--port", std::to_string(program.port())}).wait(), 1);
}

TEST_F(StandInCloudProgram, FailsOnCommandAndListsTheRequests)
{
    // Removes the request of the fixture's login, so that the list below starts with the faulty
    // call.
    program.control("DELETE", "requests");
    program.control("POST", "faults", {{"path", "/v1/users"}, {"status", 503}});
    EXPECT_THROW(client.retrieveOwnedProducts(session).get(), sdk::HttpStatusCodeException);
    program.control("DELETE", "faults");
    program.control("POST", "tokens/expire");
    EXPECT_NO_THROW(client.retrieveOwnedProducts(session).get());
    program.control("POST", "tokens/revoke");
    EXPECT_THROW(client.retrieveOwnedProducts(session).get(), sdk::Exception);

    std::vector<int> statuses;
    for (auto const& request : program.control("GET", "requests")) {
        statuses.push_back(request.at("status"));
    }
    // The 503 is the fault. Then 401, 200, 200 are the expired call, its refresh and the repeat,
    // and 401, 401 are the revoked call and its refused refresh. Control commands do not appear in
    // the list.
    EXPECT_THAT(statuses, testing::ElementsAre(503, 401, 200, 200, 401, 401));

    // The key lacks the final s of cutAfterBytes. An unknown key must be refused, or a misspelt
    // fault would be ignored and a test would run without it.
    program.control("POST", "faults", {{"path", "/files/"}, {"cutAfterByte", 1}}, 400);
}

TEST_F(StandInCloudProgram, ChangesItsOfferOnCommand)
{
    auto const product =
        program.control("POST", "products", {{"name", "Newcomer"}, {"kind", "content"}, {"packaging", "iso"}});
    auto const upid = qv::commons::toUPID(product.at("upid").get<std::string>());
    // Replaces the licences instead of adding to them, so the new product is the only one owned
    // below.
    program.control("PUT", "licences", {{"products", {"Newcomer"}}});
    program.control("PUT", "toggles", {{"toggles", {{"key", "value"}}}});

    EXPECT_THAT(client.retrieveOwnedProducts(session).get(), testing::ElementsAre(sdk::OwnedProduct{upid}));
    EXPECT_EQ(client.getFeatureToggles(upid, session).get().at("key"), "value");
    EXPECT_EQ(program.control("GET", "products").back(), product);

    // A release must reach both an ordinary product and the client itself, which is looked up by
    // its own fixed id.
    for (auto const& [name, id] : {std::pair{"Newcomer", upid}, std::pair{"Portavo", qv::commons::s_clientUpid}}) {
        program.control("POST", "releases", {{"product", name}, {"version", "9.1.0"}});
        auto const updates =
            client.retrieveProductDownloadMetadata({sdk::ProductDownloadMetadataRequest::Type::Update, id}, session)
                .get();
        EXPECT_EQ(toString(updates.at(0).version, 3), "9.1.0");
    }
}

TEST_F(StandInCloudProgram, StopsDespiteAHeldReplyAndReportsViolations)
{
    // Asks for a metalink that does not exist. This fails the call and also records the violation
    // that decides the exit code below.
    EXPECT_THROW(client.getMetalinkFile("/nowhere", session).get(), sdk::ApiException);
    EXPECT_EQ(program.control("GET", "violations").size(), 1U);
    program.control("DELETE", "requests");
    // The path matches every request of the client, yet control commands must still be answered,
    // as the wait below depends on one.
    program.control("POST", "faults", {{"path", "/"}, {"hold", true}});
    auto const held = client.retrieveAllResources();
    // Stopping before the request has arrived would leave no held reply to test.
    ASSERT_TRUE(qv::test::waitUntil([this] { return !program.control("GET", "requests").empty(); }));

    EXPECT_EQ(program.stop(), 3);
    // The call must end with an error once the server is gone, and not wait for a reply that never
    // comes.
    EXPECT_THROW(held.get(), sdk::Exception);
}

} // namespace

} // namespace standins::cloud
