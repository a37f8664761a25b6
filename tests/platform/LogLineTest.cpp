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
        {"", ""},
    };
    for (auto const& [text, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(escapedForLog(text), line);
    }
}

} // namespace
} // namespace qv::platform
