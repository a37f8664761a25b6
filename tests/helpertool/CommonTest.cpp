#include "helpertool/common/Common.h"

#include "helpertool/common/CommandAssembly.h"
#include "helpertool/common/RequestPaths.h"
#include "tests/support/ScopedEnvironment.h"

#include <gmock/gmock.h>

namespace qv::cloud::helper {
namespace {

using namespace std::string_literals;

TEST(HelperProtocol, RequestsCarryTheirKeys)
{
    auto const install = fromArgs({"-verboseR", "-applyChoiceChangesXML", "x", "-pkg", "p", "-target", "/"}, "o", "e");
    std::vector<std::pair<XPCObject, XPCObject>> cases{
        {toXPCObject(install),
         {{"action", "install"s},
          {"pkg", "p"s},
          {"verboseR", true},
          {"showChoicesXML", false},
          {"choiceChangesXML", "x"s},
          {"target", "/"s},
          {"fifoOutName", "o"s},
          {"fileErrName", "e"s}}},
        {toXPCObject(DefaultsWriteRequest<std::int32_t>{"d", "k", -1}),
         {{"action", "defaults-write-int"s}, {"domain", "d"s}, {"key", "k"s}, {"value", std::int64_t{-1}}}},
        {toXPCObject(RemoveRequest{"p", true}), {{"action", "remove"s}, {"path", "p"s}, {"recursive", true}}},
        {toXPCObject(CopyFileRequest{"s", "d", true}),
         {{"action", "copy-file"s}, {"source", "s"s}, {"destination", "d"s}, {"overwrite-if-exists", true}}},
        {toXPCObject(ExtractArchiveRequest{"s", "d"}),
         {{"action", "extract-archive"s},
          {"source", "s"s},
          {"destination", "d"s},
          {"options", platform::StringList{}}}},
        {versionRequest(), {{"action", "version"s}}},
    };
    for (auto& [written, expected] : cases) {
        expected.emplace("pvh-version", "0.1.8.0"s);
        EXPECT_EQ(written, expected);
    }
    EXPECT_EQ(toXPCObject(SelfUninstallRequest{}), (XPCObject{{"action", "self-uninstall"s}}));
}

TEST(HelperProtocol, InstallerArgumentsBecomeItsCommandLine)
{
    test::ScopedEnvironment const root("PORTAVO_ROOT", "/my root");
    std::vector<std::pair<std::vector<std::string>, std::string>> const cases{
        {{"-target", "/", "-pkg", "a $b", "-applyChoiceChangesXML", "x", "-showChoiceChangesXML", "-verboseR"},
         R"( -verboseR -showChoicesXML -applyChoiceChangesXML "x" -pkg "a \$b" -target "/")"},
        {{}, R"( -pkg "")"},
        {{"-showChoicesXML", "-pkg", "first", "-pkg", "second", "-target"}, R"( -pkg "second")"},
        {{"-pkg", "-verboseR", "-target", ""}, R"( -pkg "-verboseR" -target "")"},
    };
    for (auto const& [arguments, expected] : cases) {
        auto const received = fromXPCObject<RunInstallerRequest>(toXPCObject(fromArgs(arguments, "o", "e")));
        EXPECT_EQ(assembleInstallerCommand(received), R"("/my root/usr/sbin/installer")" + expected);
    }
}

TEST(HelperProtocol, AssemblesToolCommands)
{
    test::ScopedEnvironment const root("PORTAVO_ROOT", "/r");
    std::vector<std::pair<std::string, std::string>> const cases{
        {assembleDefaultsWriteCommand(DefaultsWriteRequest<std::string>{"A B", "k", R"($`"\')"}),
         R"("/r/usr/bin/defaults" write "/r/Library/Preferences/com.velmora.A B" "k" -string "\$\`\"\\'")"},
        {assembleDefaultsWriteCommand(DefaultsWriteRequest<std::int32_t>{"com.velmora.A", "k", -5}),
         R"("/r/usr/bin/defaults" write "/r/Library/Preferences/com.velmora.A" "k" -integer -5)"},
        {assembleDefaultsReadCommand({"COM.velmora.A", "k"}),
         R"("/r/usr/bin/defaults" read "/r/Library/Preferences/com.velmora.COM.velmora.A" "k")"},
        {assembleDefaultsDeleteCommand({"A"}),
         R"("/r/usr/bin/defaults" delete "/r/Library/Preferences/com.velmora.A")"},
    };
    for (auto const& [assembled, expected] : cases) {
        EXPECT_EQ(assembled, expected);
    }
}

TEST(HelperProtocol, HandsEachOptionWordToTarAsOneArgument)
{
    auto const owners = {"--no-same-owner"s, "--no-same-permissions"s};
    std::vector<std::pair<ExtractArchiveRequest, std::vector<std::string>>> const cases{
        {{""}, {}},
        {{"a $s", "d"}, {"xvf", "a $s"}},
        {{"s", "d", {" --strip-components\t2 ", "--strip-components", "128"}},
         {"xvf", "s", "--strip-components", "2", "--strip-components", "128"}},
        {{"s", "d", {"--strip-components 2", " -z\t"}}, {}},
        {{"s", "d", {"--strip-components 2; touch X"}}, {}},
    };
    for (auto const& [request, words] : cases) {
        auto expected = words;
        if (!words.empty()) {
            expected.insert(expected.end(), owners);
        }
        EXPECT_EQ(extractArchiveArguments(request), expected);
    }
    EXPECT_EQ(commandLineOf("tar", {"xvf", "a $s", "--strip-components", "2", ""}),
              R"(tar xvf "a \$s" --strip-components 2 "")");
}

template <typename Request>
constexpr bool pathsAreKnown = requires(Request const& request)
{
    pathsOf(request);
};

TEST(HelperProtocol, KnowsThePathsOfEveryRequestAndRefusesARequestWhosePathsItDoesNotKnow)
{
    struct UnknownRequest
    {
        std::string path;
    };
    EXPECT_FALSE(pathsAreKnown<UnknownRequest>) << "a request whose paths go unchecked does not build";
    EXPECT_TRUE(pathsAreKnown<DefaultsWriteRequest<std::int32_t>>);
    EXPECT_EQ(pathsOf(CopyFileRequest{"s", "d", true}), (std::vector<std::string_view>{"s", "d"}));
    EXPECT_EQ(pathsOf(DefaultsDeleteRequest{"a/b"}), std::vector<std::string_view>{});

    std::string deep;
    for (std::size_t level = 0; level <= deepestFolder; ++level) {
        deep += "/d";
    }
    EXPECT_TRUE(namesAPathTooDeep(ExtractArchiveRequest{"a", deep, {}}));
    EXPECT_FALSE(namesAPathTooDeep(ExtractArchiveRequest{"a", deep.substr(2), {}}));
}

} // namespace
} // namespace qv::cloud::helper
