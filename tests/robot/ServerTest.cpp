#include "robot/anyrpc/AnyRpcException.h"
#include "tests/robot/ServerFixture.h"

namespace qv::robot::test {
namespace {

using Server = ServerFixture;
using testing::StrEq;
using testing::ThrowsMessage;

TEST_F(Server, RunsKeywordsAndReportsTheirOutcome)
{
    std::vector<std::string> calls;
    remote.make_keyword().name("join").doc("").bind(
        [&](std::string const& first, std::string const& second) { calls.push_back(first + second); });
    remote.make_keyword().name("is_empty").doc("").bind([](std::string const& text) { return text.empty(); });
    remote.make_keyword().name("Count").doc("").bind([count = 0]() mutable { return ++count; });
    remote.make_keyword().name("throw").doc("").bind([] { throw std::runtime_error("No <such> product"); });
    remote.make_keyword().name("throw_other").doc("").bind([] { throw 7; });
    remote.make_keyword().name("bare").doc("").bind_raw({}, nullptr);

    EXPECT_EQ(client.call("get_keyword_names"), (Array{"Count", "bare", "is_empty", "join", "throw", "throw_other"}));
    EXPECT_EQ(client.run("join", {" é", "b", "surplus"}), passed());
    EXPECT_EQ(faultCode(client.run("join", {"a"})), anyrpc::ValueAccess);
    EXPECT_EQ(faultCode(client.run("join", {"a", 1})), anyrpc::ValueAccess);
    EXPECT_THAT(calls, testing::ElementsAre(" éb"));

    EXPECT_EQ(client.run("is_empty", {"a"}), passed(false));
    EXPECT_EQ(client.run("Count"), passed(1));
    EXPECT_EQ(client.call("run_keyword", {"Count", Array{}, Value::Struct{{"named", 1}}}), passed(2));
    EXPECT_EQ(client.run("throw"), failed("No <such> product"));
    EXPECT_EQ(faultCode(client.run("throw_other")), anyrpc::InternalError);
    EXPECT_EQ(client.run("bare"), passed());
}

TEST_F(Server, DescribesKeywordsByTheirCallables)
{
    remote.make_keyword().name("two").doc("Signs in", {"user"}).bind([](std::string const&, std::string const&) {});
    remote.make_keyword().name("none").doc("Quits", {"a", "b"}).bind([] {});

    EXPECT_EQ(client.call("get_keyword_arguments", {"two"}), (Array{"user", "arg2"}));
    EXPECT_EQ(client.call("get_keyword_documentation", {"two"}), "Arguments: string string\n\nSigns in");
    EXPECT_EQ(client.call("get_keyword_arguments", {"none"}), Array{});
    EXPECT_EQ(client.call("get_keyword_documentation", {"none"}), "Arguments: \n\nQuits");
    EXPECT_EQ(client.call("get_keyword_documentation", {"__init__"}).GetString().size(), 670);
}

TEST_F(Server, AnswersBadParametersWithFaults)
{
    auto const noString = fault(-32602, "Invalid argument type. Keyword name must be a string: ");
    struct Case
    {
        char const* method;
        Array parameters;
        Value reply;
    };
    for (auto const& [method, parameters, reply] : {
             Case{"run_keyword", {}, noString},
             Case{"run_keyword", {"x"}, fault(-32602, "Invalid argument type. Parameters are not an array!")},
             Case{"run_keyword", {"x", Array{}}, fault(-32601, "Unknown method name: x")},
             Case{"get_keyword_documentation", {1}, noString},
             Case{"get_keyword_documentation", {"x"}, fault(-32601, "Unknown keyword name: x")},
             Case{"get_keyword_arguments", {1}, fault(-32602, "Invalid argument type. Keyword name must a string: ")},
             Case{"get_keyword_arguments", {"__init__"}, fault(-32601, "Unknown keyword name: __init__")},
         }) {
        EXPECT_EQ(client.call(method, parameters), reply) << method;
    }
}

TEST_F(Server, RefusesAKeywordThatCannotBeRegistered)
{
    remote.make_keyword().name("one").doc("").bind([] { return 1; });

    EXPECT_THAT([&] { remote.make_keyword().name("one").doc("").bind([] { return 2; }); },
                ThrowsMessage<std::runtime_error>(StrEq("Redefining keyword \"one\"!")));
    EXPECT_THAT([&] { return remote.make_keyword().name(""); },
                ThrowsMessage<std::runtime_error>(StrEq("Can not create keyword with empty name")));
    EXPECT_THAT([] { return detail::keyword_build_data<detail::name_tag>(nullptr); },
                ThrowsMessage<std::runtime_error>(StrEq("Functor given to keyword_builder is empty!")));
    EXPECT_EQ(client.run("one"), passed(1));
}

} // namespace
} // namespace qv::robot::test
