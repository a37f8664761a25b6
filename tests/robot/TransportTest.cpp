#include "robot/anyrpc/AnyRpcException.h"
#include "tests/robot/ServerFixture.h"
#include "tests/support/Wait.h"

#include <QProcess>

#include <list>

namespace qv::robot::test {
namespace {

using namespace std::chrono_literals;
using testing::Optional;
using testing::StartsWith;

class Transport : public ServerFixture
{
protected:
    std::string const listNames = post(methodCall("get_keyword_names"));
};

TEST_F(Transport, BadXmlIsAFaultAndTheConnectionLivesOn)
{
    std::string nested = "<methodCall><methodName>m</methodName><params><param>";
    for (auto const* tags : {"<value><array><data>", "</data></array></value>"}) {
        for (int level = 0; level < 20'000; ++level) {
            nested += tags;
        }
    }
    for (auto const& [body, code] : {std::pair<std::string, int>{"", anyrpc::ParseError},
                                     {"<methodCall><methodName>", anyrpc::ParseError},
                                     {"<other/>", anyrpc::InvalidRequest},
                                     {nested + "</param></params></methodCall>", anyrpc::InvalidRequest},
                                     {methodCall("get_library_information"), anyrpc::MethodNotFound}}) {
        client.send(post(body));
        EXPECT_EQ(faultCode(client.receiveValue()), code) << body.substr(0, 60);
    }
    EXPECT_EQ(client.call("get_keyword_names"), Array{});
}

TEST_F(Transport, BadHttpClosesOnlyItsOwnConnection)
{
    for (auto const& request : {std::string("\x01 nonsense\r\n\r\n"), post(std::string(2'000'000, ' ')),
                                post("", "Long: " + std::string(100'000, 'x') + "\r\n"),
                                std::string("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nfffffff\r\n")}) {
        RemoteClient other(remote);
        other.send(request);
        EXPECT_EQ(other.receive(), std::nullopt) << request.substr(0, 60);
    }
    EXPECT_EQ(client.call("get_keyword_names"), Array{});
}

TEST_F(Transport, TakesOnlyPostedXml)
{
    client.send("GET / HTTP/1.1\r\n\r\n");
    EXPECT_THAT(client.receive(), Optional(StartsWith("HTTP/1.1 405")));
    client.send(std::string(listNames).replace(listNames.find("text/xml"), 8, "text/plain"));
    EXPECT_THAT(client.receive(), Optional(StartsWith("HTTP/1.1 415")));
}

TEST_F(Transport, AHalfSentRequestHoldsNobodyUp)
{
    RemoteClient slow(remote);
    slow.send(listNames.substr(0, listNames.size() - 10));
    RemoteClient(remote).send(listNames.substr(0, 20));
    EXPECT_EQ(client.call("get_keyword_names"), Array{});

    slow.send(listNames.substr(listNames.size() - 10));
    EXPECT_EQ(slow.receiveValue(), Array{});
}

TEST_F(Transport, TooManyConnectionsPushOutTheIdlest)
{
    std::list<RemoteClient> idle;
    for (int count = 0; count < 40; ++count) {
        idle.emplace_back(remote);
        ASSERT_EQ(client.call("get_keyword_names"), Array{});
    }
    EXPECT_EQ(idle.front().receive(), std::nullopt);
    EXPECT_EQ(idle.back().call("get_keyword_names"), Array{});
}

TEST_F(Transport, AnswersPipelinedRequestsAndClosesWhenAsked)
{
    client.send(listNames + post(methodCall("get_keyword_documentation", {"__intro__"}), "Connection: close\r\n"));
    EXPECT_EQ(client.receiveValue(), Array{});
    EXPECT_EQ(client.receiveValue(), "");
    EXPECT_EQ(client.receive(), std::nullopt);
}

TEST_F(Transport, TheReplyIsOutEvenWhenTheKeywordUsedUpTheLastBudget)
{
    remote.make_keyword().name("stop").doc("").bind([this] {
        client.stopServing();
        auto const end = std::chrono::steady_clock::now() + 2ms;
        EXPECT_TRUE(qv::test::waitUntil([end] { return std::chrono::steady_clock::now() > end; }));
    });
    EXPECT_EQ(client.run("stop"), passed());
}

TEST_F(Transport, AnswersIntrospectionAndMulticall)
{
    EXPECT_THAT(client.call("system.listMethods").GetArray(),
                testing::IsSupersetOf(Array{"run_keyword", "get_keyword_arguments", "system.multicall"}));
    EXPECT_EQ(client.call("system.methodHelp", {"run_keyword"}), "Run a keyword");

    auto const part = [](char const* name) { return Value::Struct{{"methodName", name}, {"params", Array{}}}; };
    Array const calls{part("missing"), part("get_keyword_names"), part("system.multicall"), 7};
    auto const results = client.call("system.multicall", Array(1, calls));
    EXPECT_EQ(faultCode(results[0]), anyrpc::MethodNotFound);
    EXPECT_EQ(results[1], Array(1, Array{}));
    EXPECT_EQ(faultCode(results[2]), anyrpc::InvalidRequest);
    EXPECT_EQ(faultCode(results[3]), anyrpc::ValueAccess);
}

TEST(Port, IsFreeAgainOnceItsServerIsGoneThoughAChildProcessLives)
{
    auto first = std::make_unique<server>();
    first->start(0);
    auto const port = first->port();
    RemoteClient client(*first);
    ASSERT_EQ(client.call("get_keyword_names"), Array{});
    QProcess child;
    child.start(QStringLiteral("cat"), QStringList());
    ASSERT_TRUE(child.waitForStarted());

    server second;
    EXPECT_THAT([&] { second.start(port); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("can't bind to port for robotframework")));
    client.stopServing();
    first.reset();
    EXPECT_NO_THROW(second.start(port));
    EXPECT_EQ(client.receive(), std::nullopt);

    child.closeWriteChannel();
    EXPECT_TRUE(child.waitForFinished());
}

} // namespace
} // namespace qv::robot::test
