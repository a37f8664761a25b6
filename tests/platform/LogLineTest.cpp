#include "platform/LogLine.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qv::platform {
namespace {

TEST(LogLine, EscapesEveryControlCharacterAndNothingElse)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        std::string_view line;
    };
    Case const cases[]{
        {"out of tune", "out of tune"},
        {"first\nforged\r\n", R"(first\nforged\r\n)"},
        {"\t[tab]", R"(\t[tab])"},
        {"\x1b[2K\x1b[32mgreen", R"(\x1b[2K\x1b[32mgreen)"},
        {"\0\x01\x1f\x7f"s, R"(\x00\x01\x1f\x7f)"},
        {"Größe ✓ \x80\xff", "Größe ✓ \x80\xff"},
        // The controls above 0x7f, as UTF-8 spells them: a terminal takes the introducer of a sequence and the next
        // line as their short forms do, and editors break a line at either separator.
        {"\u009b2K\u0085forged \u0080\u009f", R"(\u009b2K\u0085forged \u0080\u009f)"},
        {"first\u2028forged\u2029", R"(first\u2028forged\u2029)"},
        {"\u00a0\u2027\u202a", "\u00a0\u2027\u202a"},
        // A cut sequence is left as it stands.
        {"\xc2", "\xc2"},
        {"\xe2\x80", "\xe2\x80"},
        {"", ""},
    };
    for (auto const& [text, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(escapedForLog(text), line);
    }
}

} // namespace
} // namespace qv::platform
