/*
 * Edits and inspects texts on two levels. Case mapping and XML cleaning decode UTF-8 and work on
 * code points, while trimming, replacing, matching and cutting work on single bytes. Case mapping
 * shares one locale, built at first use. The ASCII conversions are all or nothing: one unsuitable
 * character empties the result.
 */
#include "libs/qvlibs/gp/text/StringUtil.h"

#include "libs/qvlibs/gp/text/StringEncoding.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/locale/encoding_utf.hpp>
#include <boost/locale/utf.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <locale>
#include <stdexcept>

namespace QV::GP::StringUtil {
namespace {

namespace utf = boost::locale::utf;

/// A locale that knows the letters of Unicode and the habits of no language.
std::locale makeUnicodeLocale()
{
    // The constructor throws where the system lacks this locale. The classic one still maps the
    // ASCII letters.
    try {
        return std::locale("C.UTF-8");
    } catch (std::runtime_error const&) {
        return std::locale::classic();
    }
}

std::ctype<wchar_t> const& unicodeLetters()
{
    // Never destroyed: static objects still handle texts while the process exits.
    static auto const* const locale = new std::locale(makeUnicodeLocale());
    return std::use_facet<std::ctype<wchar_t>>(*locale);
}

/// `mapping` takes a code point's index and the code point.
template <typename Mapping>
void mapCodePoints(std::string& text, Mapping const& mapping)
{
    std::string mapped;
    mapped.reserve(text.size());
    std::size_t index = 0;
    for (auto position = text.cbegin(); position != text.cend(); ++index) {
        auto next = position;
        auto const codePoint = utf::utf_traits<char>::decode(next, text.cend());
        if (codePoint == utf::illegal || codePoint == utf::incomplete) {
            // A broken byte is copied unchanged and takes up one index, so mapping never loses
            // data.
            mapped += *position++;
        } else {
            auto const replacement = mapping(index, static_cast<wchar_t>(codePoint));
            // The replacement may need more or fewer bytes than the original, which is why the
            // result is built in a second string.
            utf::utf_traits<char>::encode(static_cast<utf::code_point>(replacement), std::back_inserter(mapped));
            position = next;
        }
    }
    text = std::move(mapped);
}

bool isAscii(char character)
{
    constexpr unsigned char highest = 0x7F;
    // The cast matters where `char` is signed: byte 0xC3 would be negative and pass the
    // comparison. A zero character counts as unsuitable.
    return character != '\0' && static_cast<unsigned char>(character) <= highest;
}

} // namespace

char toAsciiLower(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

bool isForbiddenInXml(char32_t codePoint)
{
    // Surrogates need no test for `toXmlText`, since decoding valid UTF-8 yields none.
    return (codePoint < U' ' && codePoint != U'\t' && codePoint != U'\n' && codePoint != U'\r')
           || codePoint == U'\uFFFE' || codePoint == U'\uFFFF';
}

std::string toXmlText(std::string_view text)
{
    // Broken sequences are dropped first; then each element is a whole code point that can be
    // tested and erased on its own.
    auto codePoints = boost::locale::conv::utf_to_utf<char32_t>(details::utf_to_utf::apply(text));
    std::erase_if(codePoints, isForbiddenInXml);
    return boost::locale::conv::utf_to_utf<char>(codePoints);
}

std::string toAscii(std::string_view text)
{
    return std::ranges::all_of(text, isAscii) ? std::string(text) : std::string();
}

std::string toAscii(char const* text)
{
    // A null pointer must be caught here, because a `string_view` cannot be built from one.
    return text != nullptr ? toAscii(std::string_view(text)) : std::string();
}

std::string fromAscii(std::string_view text)
{
    return toAscii(text);
}

void toLower(std::string& text)
{
    mapCodePoints(text, [&letters = unicodeLetters()](std::size_t, wchar_t letter) { return letters.tolower(letter); });
}

void toUpperRange(std::string& text, std::size_t start, std::size_t count)
{
    mapCodePoints(text, [&letters = unicodeLetters(), start, count](std::size_t index, wchar_t letter) {
        // Indices count code points, not bytes. Start 2 and count 3 change indices 2, 3 and 4.
        // Subtracting avoids the overflow of `start + count`, so the largest count means up to the
        // end.
        return index >= start && index - start < count ? letters.toupper(letter) : letter;
    });
}

void replaceCharacter(std::string& text, char from, char to)
{
    std::ranges::replace(text, from, to);
}

void replaceCharacter(std::string& text, char from, std::string_view to)
{
    // The view refers to the parameter `from`, which lives until the call returns.
    replaceSubstring(text, {&from, 1}, to);
}

void replaceSubstring(std::string& text, std::string_view from, std::string_view to)
{
    boost::replace_all(text, from, to);
}

void trimWhitespace(std::string& text, bool lineBreaks, bool tabs, bool start, bool end)
{
    auto const blanks = std::string(" ") + (lineBreaks ? "\r\n" : "") + (tabs ? "\t" : "");
    if (end) {
        // For a text of blanks only, the search returns `npos`, and adding 1 wraps to 0, so
        // everything is erased.
        text.erase(text.find_last_not_of(blanks) + 1);
    }
    if (start) {
        // Here `npos` serves as the length to erase, which again empties a text of blanks only.
        text.erase(0, text.find_first_not_of(blanks));
    }
}

std::size_t countMatchingCharacters(std::string_view text, std::string_view other, std::size_t start, bool ignoreCase)
{
    // A start beyond the end leaves an empty rest and a result of 0, where `remove_prefix` alone
    // would be undefined.
    text.remove_prefix(std::min(start, text.size()));
    auto const agree = [ignoreCase](char left, char right) {
        return ignoreCase ? toAsciiLower(left) == toAsciiLower(right) : left == right;
    };
    // The comparison stops at the first difference or at the end of the shorter text. "FileName"
    // from 4 against "name" gives 4 when case is ignored and 0 otherwise.
    return static_cast<std::size_t>(std::ranges::mismatch(text, other, agree).in1 - text.begin());
}

void removeLastUntilCharacter(std::string& text, char character, bool removeCharacter, bool keepWhenAbsent)
{
    if (auto const position = text.rfind(character); position != std::string::npos) {
        // With '/' as the character, "a/b/c" becomes "a/b" when the character is removed and
        // "a/b/" when it is kept.
        text.erase(removeCharacter ? position : position + 1);
    } else if (!keepWhenAbsent) {
        text.clear();
    }
}

void appendHex(std::string& text, std::uint64_t number, std::size_t width)
{
    auto const digits = fmt::format("{:X}", number);
    // The width is a minimum: 0x1F at width 4 appends "001F", and 0x12345 appends all five digits.
    // The `min` keeps the unsigned subtraction from wrapping.
    text.append(width - std::min(width, digits.size()), '0').append(digits);
}

} // namespace QV::GP::StringUtil
