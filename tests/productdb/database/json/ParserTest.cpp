#include "productdb/database/json/Parser.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/json/JSONTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

#include <limits>
#include <optional>

namespace QV::FY3::JSON {
namespace {

using namespace testing;

template <typename Value>
std::optional<Value> readMember(std::string const& valueText)
{
    GP::SystemInfo::init();
    Parser parser;
    EXPECT_TRUE(parser.processString(R"({"k":)" + valueText + "}")) << valueText;
    Value value{};
    auto const* const root = parser.getRootObject();
    return root && JSONTools::get().readValue(*root, "k", value) ? std::optional(value) : std::nullopt;
}

TEST(JSONParser, AcceptsItsDialectAndNothingElse)
{
    for (auto const* text : {"{}", "[]", " {\"a\" :\t1 }\r\n", "[1 2]", R"({"a":1 "b":2})", "42", "\"a\tb\"", "null",
                             "[5.,.5,007,NaN,nan(1),-inf]", "[[],{}]", "[truefalse]"}) {
        EXPECT_TRUE(Parser().processString(text)) << text;
    }
    for (auto const* text :
         {"",         " ",         "{ }",   "[ ]",       "[1,]",    "[,1]",        "[1,,2]",   R"({"a":1,})",
          R"({"a"})", R"({"a":})", "{a:1}", R"("x\ny")", R"("\/")", R"("\u0041")", "\"a\nb\"", "\"open",
          "\"a\\",    "[1",        "[1}",   "42 x",      "{}{}",    "True",        "[1e]"}) {
        EXPECT_FALSE(Parser().processString(text)) << text;
    }
}

TEST(JSONParser, BuildsATreeInWhichTheFirstOfTwoEqualNamesWins)
{
    Parser parser;
    ASSERT_TRUE(parser.processString(R"({"b":"x\"y\\zä","a":[-.5e2 +7,Infinity,true,null,{"c":1}],"b":2})"));
    auto const& root = *parser.getRootObject();

    EXPECT_THAT(root.names, ElementsAre("b", "a", "b"));
    EXPECT_THAT(asText(root.find("b")), Pointee(StrEq(R"(x"y\zä)")));
    auto const& array = *asArray(root.find("a"));
    ASSERT_THAT(array.elements, ElementsAre(VariantWith<double>(-50), VariantWith<double>(7),
                                            VariantWith<double>(std::numeric_limits<double>::infinity()),
                                            VariantWith<bool>(true), VariantWith<tNULLValue>(_), _));
    auto const& nested = *asObject(&array.elements.back());
    EXPECT_EQ(nested.parent, &array);
    EXPECT_EQ(nested.name(), "a");
    EXPECT_EQ(nested.sharedName, array.sharedName) << "a name is held once, however many elements bear it";

    ASSERT_TRUE(parser.processString("42"));
    EXPECT_EQ(parser.getRoot(), nullptr);
}

TEST(JSONParser, RefusesNestingBeyond512Levels)
{
    auto const nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(Parser().processString(nested(512)));
    EXPECT_FALSE(Parser().processString(nested(513)));
    EXPECT_FALSE(Parser().processString(nested(1'000'000)));
}

TEST(JSONParser, RefusesNumbersOfAbsurdLengthOrSize)
{
    EXPECT_TRUE(Parser().processString("0." + std::string(500, '0') + "1"));
    EXPECT_FALSE(Parser().processString("0." + std::string(5000, '0') + "1"));
    for (auto const* text : {"1e400", "1.11e-2147483648", "11111111111111111111111111e2147483647"}) {
        EXPECT_FALSE(Parser().processString(text)) << text;
    }
}

TEST(JSONParser, CanLeaveOutWhatOnlyStandardJsonHasAndMarkWhatHeldIt)
{
    auto const huge = "0." + std::string(5000, '0') + "1";
    Parser parser;
    ASSERT_TRUE(parser.processString(R"({"ok":[1,{"a":"x"}],"in":[{"a":"\u0000","b":"y"},{"c":1e400},{"d\n":2,"e":3},)"
                                         + huge + ",\"zero" + std::string(1, '\0') + R"("],"f":-5})",
                                     eMarkHolders));
    auto const& root = *parser.getRootObject();
    EXPECT_TRUE(root.holdsUnreadable);
    EXPECT_FALSE(asArray(root.find("ok"))->holdsUnreadable);
    EXPECT_THAT(*root.find("f"), VariantWith<double>(-5));

    auto const& held = *asArray(root.find("in"));
    ASSERT_EQ(held.elements.size(), 5U);
    for (auto const& element : std::vector(held.elements.begin(), held.elements.begin() + 3)) {
        EXPECT_TRUE(asObject(&element)->holdsUnreadable);
    }
    EXPECT_THAT(*asObject(&held.elements[0])->find("a"), VariantWith<tNULLValue>(_));
    EXPECT_THAT(asText(asObject(&held.elements[0])->find("b")), Pointee(StrEq("y")));
    EXPECT_THAT(asObject(&held.elements[2])->names, ElementsAre("e"));
    EXPECT_THAT(held.elements[3], VariantWith<tNULLValue>(_));
    EXPECT_THAT(held.elements[4], VariantWith<tNULLValue>(_));

    for (auto const* text : {R"(["\x"])", R"(["\u12"])", R"(["\u)", R"(["\)", "[1e]", "[-]", "[.5e400]"}) {
        EXPECT_FALSE(Parser().processString(text, eMarkHolders)) << text;
    }
}

TEST(JSONParser, KeepsTheOldTreeWhenAFileIsMissingOrEmpty)
{
    qv::test::TemporaryRoot const root;
    Parser parser;
    ASSERT_TRUE(parser.processFile(GP::FileName(qv::test::writeFile(root / "good.json", R"({"a":1})"))));

    EXPECT_FALSE(parser.processFile(GP::FileName(root / "missing.json")));
    EXPECT_FALSE(parser.processFile(GP::FileName(qv::test::writeFile(root / "empty.json", ""))));
    ASSERT_NE(parser.getRootObject(), nullptr);
    EXPECT_THAT(parser.getRootObject()->names, ElementsAre("a"));
}

TEST(JSONTools, TakesTheFirstCandidateThatIsFeasibleOnThisMachine)
{
    std::pair<char const*, char const*> const cases[] = {
        {R"("platform":"Mac")", "first"},
        {R"("platform":"All")", "first"},
        {R"("platform":"")", "first"},
        {R"("platform":1)", "first"},
        {R"("platform":"mac")", "second"},
        {R"("minOSVersion":"10.15","maxOSVersionMac":"10.15")", "first"},
        {R"("minOSVersion":"10.16")", "second"},
        {R"("maxOSVersion":"none")", "second"},
        {R"("minOSVersionMac":"11")", "second"},
        {R"("maxOSVersionMac":"10.14")", "second"},
        {R"("Value":3)", "second"},
    };
    for (auto const& [condition, expected] : cases) {
        auto const candidates = std::string("[5,{") + condition + R"(,"Value":"first"},{"Value":"second"}])";
        EXPECT_EQ(readMember<std::string>(candidates), expected) << condition;
    }
    EXPECT_EQ(readMember<std::string>(R"([{"platform":"Win","Value":"a"}])"), std::nullopt);
}

TEST(JSONTools, ReadsOnlyCountsThatFit)
{
    EXPECT_EQ(readMember<unsigned long long>("3.9"), 3u);
    EXPECT_EQ(readMember<unsigned long long>(R"([{"Value":68719476737}])"), 68719476737u);
    for (auto const* text : {"-1", "nan", "inf", "18446744073709551616", R"("3")"}) {
        EXPECT_EQ(readMember<unsigned long long>(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace QV::FY3::JSON
