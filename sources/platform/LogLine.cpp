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

/// A character beyond ASCII that acts as a control, as UTF-8 spells it: the controls from U+0080 to U+009F, which
/// terminals take as their short forms (U+009B opens a sequence as ESC [ does), and the line and paragraph separators,
/// at which editors and viewers break a line.
struct WideControl
{
    std::string_view lead;
    unsigned char firstLast;
    unsigned char lastLast;
    std::string_view escapePrefix;
};

constexpr std::array wideControls{
    WideControl{"\xc2", 0x80, 0x9f, "\\u00"},
    WideControl{"\xe2\x80", 0xa8, 0xa9, "\\u20"},
};

bool isControl(char character)
{
    auto const byte = static_cast<unsigned char>(character);
    return byte < firstPrintable || byte == deleteCharacter;
}

void appendHex(std::string& line, unsigned char byte)
{
    line += hexDigits[byte >> 4U];
    line += hexDigits[byte & 0xfU];
}

/// How many bytes of `text` spell a wide control, 0 if none: the control is escaped by its code point.
std::size_t appendWideControl(std::string& line, std::string_view text)
{
    for (auto const& control : wideControls) {
        auto const size = control.lead.size() + 1;
        if (text.size() < size || !text.starts_with(control.lead)) {
            continue;
        }
        auto const last = static_cast<unsigned char>(text[control.lead.size()]);
        if (last < control.firstLast || last > control.lastLast) {
            continue;
        }
        line += control.escapePrefix;
        // The code point's low byte: the last byte's six bits, and the lead's low two bits above them.
        auto const lead = static_cast<unsigned char>(control.lead.back());
        appendHex(line, static_cast<unsigned char>(((lead & 0x3U) << 6U) | (last & 0x3fU)));
        return size;
    }
    return 0;
}

void appendEscape(std::string& line, char character)
{
    auto const known = std::find_if(shortEscapes.begin(), shortEscapes.end(),
                                    [character](ShortEscape const& entry) { return entry.character == character; });
    if (known != shortEscapes.end()) {
        line += known->escape;
        return;
    }
    line += "\\x";
    appendHex(line, static_cast<unsigned char>(character));
}

} // namespace

std::string escapedForLog(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    while (!text.empty()) {
        if (auto const spelled = appendWideControl(line, text)) {
            text.remove_prefix(spelled);
            continue;
        }
        if (isControl(text.front())) {
            appendEscape(line, text.front());
        } else {
            line += text.front();
        }
        text.remove_prefix(1);
    }
    return line;
}

} // namespace qv::platform
