#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Small operations on UTF-8 texts. None depends on the locale.
namespace QV::GP::StringUtil {

/// A copy of a text whose bytes all lie between 1 and 127; otherwise the empty text.
[[nodiscard]] std::string toAscii(std::string_view text);
[[nodiscard]] std::string toAscii(char const* text);
[[nodiscard]] std::string fromAscii(std::string_view text);

/// Maps code point by code point; bytes that are no UTF-8 stay as they are.
void toLower(std::string& text);

/// Lower-cases the letters A to Z alone, whatever the locale.
[[nodiscard]] char toAsciiLower(char character);

/// True for the code points that an XML 1.0 document cannot hold even as a reference: the control characters other
/// than tab and the line breaks, and U+FFFE and U+FFFF.
[[nodiscard]] bool isForbiddenInXml(char32_t codePoint);

/// The text as an XML document holds it: without the bytes that are no UTF-8 and without the code points that
/// `isForbiddenInXml` names. Whatever reads a text that will be written as XML takes it in this form, so that the text
/// reads back the same.
[[nodiscard]] std::string toXmlText(std::string_view text);

/// Upper-cases `count` code points from the code point at `start`.
void toUpperRange(std::string& text, std::size_t start, std::size_t count);

void replaceCharacter(std::string& text, char from, char to);
void replaceCharacter(std::string& text, char from, std::string_view to);
void replaceSubstring(std::string& text, std::string_view from, std::string_view to);

/// Removes spaces, and line breaks and tabs when asked, at the chosen ends.
void trimWhitespace(std::string& text, bool lineBreaks = true, bool tabs = true, bool start = true, bool end = true);

/// The number of bytes that agree between `text` from `start` on and the beginning of `other`. Ignoring case applies to
/// ASCII letters.
[[nodiscard]] std::size_t countMatchingCharacters(std::string_view text, std::string_view other, std::size_t start,
                                                  bool ignoreCase);

/// Cuts the text at the last `character`, which goes too when `removeCharacter` is set. A text without that character
/// is kept or cleared as `keepWhenAbsent` says.
void removeLastUntilCharacter(std::string& text, char character, bool removeCharacter, bool keepWhenAbsent);

/// Appends upper-case hexadecimal digits, filled on the left with "0" up to `width`.
void appendHex(std::string& text, std::uint64_t number, std::size_t width);

} // namespace QV::GP::StringUtil
