#include "platform/LogLine.h"

#include <algorithm>
#include <array>

namespace qv::platform {

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char deleteCharacter = 0x7f;

struct ShortEscape
{
    char character;
    std::string_view escape;
};

constexpr std::array shortEscapes{
    ShortEscape{'\n', "\\n"},
    ShortEscape{'\r', "\\r"},
    ShortEscape{'\t', "\\t"},
};

constexpr std::string_view hexDigits = "0123456789abcdef";

bool isControl(char character)
{
    auto const byte = static_cast<unsigned char>(character);
    return byte < firstPrintable || byte == deleteCharacter;
}

void appendEscape(std::string& line, char character)
{
    auto const known = std::find_if(shortEscapes.begin(), shortEscapes.end(),
                                    [character](ShortEscape const& entry) { return entry.character == character; });
    if (known != shortEscapes.end()) {
        line += known->escape;
        return;
    }
    auto const byte = static_cast<unsigned char>(character);
    line += "\\x";
    line += hexDigits[byte >> 4U];
    line += hexDigits[byte & 0xfU];
}

} // namespace

std::string escapedForLog(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (auto const character : text) {
        if (isControl(character)) {
            appendEscape(line, character);
        } else {
            line += character;
        }
    }
    return line;
}

} // namespace qv::platform
