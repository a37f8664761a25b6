/*
 * Checks the text helpers: ASCII and case conversion, editing in place, UTF-8 filtering, digests
 * and Base64. Most cases give one input and its exact result, with broken UTF-8 and embedded nulls
 * among the inputs, since these functions work on raw bytes that need not be valid text.
 */
#include "libs/qvlibs/gp/text/Base64.h"
#include "libs/qvlibs/gp/text/Hash.h"
#include "libs/qvlibs/gp/text/StringEncoding.h"
#include "libs/qvlibs/gp/text/StringUtil.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

using namespace std::string_literals;
using namespace StringUtil;

// Turns a function that edits its argument into an expression that can be compared. A function
// passed this way loses its default arguments, so the cases spell out each one.
template <typename Edit, typename... Arguments>
std::string edited(Edit edit, std::string text, Arguments... arguments)
{
    edit(text, arguments...);
    return text;
}

TEST(StringUtil, AsciiIsAllOrNothing)
{
    // 0x7F is the last ASCII code and passes; one byte above it, or a null, empties the whole
    // result.
    EXPECT_EQ(toAscii("1.2 \x7f"), "1.2 \x7f");
    EXPECT_EQ(toAscii("1.2 é"), "");
    EXPECT_EQ(toAscii("1\0.2"s), "");
}

TEST(StringUtil, MapsCaseByCodePoint)
{
    // Bytes that are not UTF-8 pass through unchanged, and the Z after the stray lead byte is
    // still mapped.
    EXPECT_EQ(edited(toLower, "ÄBİ Σ \xff\xc3Z"), "äbi σ \xff\xc3z");
    EXPECT_EQ(edited(toUpperRange, "ébène", 0U, 1U), "Ébène");
    // Positions count code points, not bytes: 2 is the "è", while byte 2 would be the "b". The end
    // may be npos.
    EXPECT_EQ(edited(toUpperRange, "ébène", 2U, std::string::npos), "ébÈNE");
}

TEST(StringUtil, EditsInPlace)
{
    // Inserted text is not searched again, or the doubled quotes would grow without end.
    EXPECT_EQ(edited(replaceSubstring, "a'b''", "'", "''"), "a''b''''");
    // An empty search text would match at each position, so it changes nothing.
    EXPECT_EQ(edited(replaceSubstring, "ab", "", "x"), "ab");
    EXPECT_EQ(edited(trimWhitespace, " \t\r\na b\n ", true, true, true, true), "a b");
    // The first two flags widen the set beyond the plain space. With both off, the tab and the
    // line break stop the trimming.
    EXPECT_EQ(edited(trimWhitespace, " \ta\n ", false, false, true, true), "\ta\n");
    EXPECT_EQ(edited(trimWhitespace, " a ", true, true, true, false), "a ");
    EXPECT_EQ(edited(trimWhitespace, "  ", true, true, true, true), "");
    EXPECT_EQ(edited(removeLastUntilCharacter, "a_b_c", '_', true, true), "a_b");
    // The first flag removes the separator as well. The second decides what happens without one:
    // true keeps the text, false empties it.
    EXPECT_EQ(edited(removeLastUntilCharacter, "a_b_c", '_', false, true), "a_b_");
    EXPECT_EQ(edited(removeLastUntilCharacter, "abc", '_', true, true), "abc");
    EXPECT_EQ(edited(removeLastUntilCharacter, "abc", '_', true, false), "");
    EXPECT_EQ(edited(appendHex, "x", 0xAB1U, 0U), "xAB1");
    // The number is a minimum width, filled with zeros; 0 means no filling.
    EXPECT_EQ(edited(appendHex, "x", 0xAB1U, 5U), "x00AB1");
}

TEST(StringUtil, CountsLeadingMatches)
{
    EXPECT_EQ(countMatchingCharacters(".paresources|a", ".PAResources", 0, true), 12);
    // The dot matches and then 'p' differs from 'P', so the count stops at 1.
    EXPECT_EQ(countMatchingCharacters(".paresources|a", ".PAResources", 0, false), 1);
    // Counting starts at index 2 and ends with the text, before the 'e' is reached. A start past
    // the end gives 0.
    EXPECT_EQ(countMatchingCharacters("abcd", "cde", 2, false), 2);
    EXPECT_EQ(countMatchingCharacters("ab", "ab", 3, false), 0);
}

TEST(StringEncoding, DropsOnlyWhatIsNoUtf8)
{
    // In turn: a byte that UTF-8 never uses, a lead byte without its follower, an overlong null, a
    // surrogate and a character cut off at the end. The z after the lone lead byte must survive.
    EXPECT_EQ(details::utf_to_utf::apply("é\xff\xc3z\xc0\x80\xed\xa0\x80🎹\xe2\x82"), "éz🎹");
}

TEST(StringUtil, KeepsOfATextWhatXmlCanHold)
{
    // XML 1.0 allows tab, line feed and carriage return but no other control below 0x20. U+FFFE
    // and U+FFFF are excluded as well, while U+FFFD is allowed.
    EXPECT_EQ(toXmlText("a\tb\r\n\x01\x1f\x7f\xff\xc3é\xef\xbf\xbe\xef\xbf\xbf\xef\xbf\xbd🎹"),
              "a\tb\r\n\x7fé\xef\xbf\xbd🎹");
}

TEST(Hash, GivesThePublishedDigests)
{
    EXPECT_EQ(HASH::getHash("abc", HASH::eHashMD5), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HASH::getHash("abc", HASH::eHashSHA1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(HASH::getHash("abc", HASH::eHashSHA256),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HASH::getHash("abc", static_cast<HASH::eHashType>(4)), "");
}

TEST(Base64, EncodesAndDecodesEveryPadding)
{
    // The last case has four bytes, so one full group and one byte over give "==". It also covers
    // '+', '/' and null bytes.
    for (auto const& [plain, encoded] :
         {std::pair{""s, ""}, {"f"s, "Zg=="}, {"fo"s, "Zm8="}, {"foo"s, "Zm9v"}, {"\xfb\xff\0\0"s, "+/8AAA=="}}) {
        EXPECT_EQ(binaryToBase64(plain.data(), plain.size()), encoded);
        auto const decoded = base64ToBinary(encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
}

TEST(Base64, RefusesInvalidInput)
{
    EXPECT_THAT([] { return base64ToBinary("Zg="); },
                testing::ThrowsMessage<std::logic_error>("error: missing padding in base64 input string"s));
    // Padding may stand only at the very end and fill at most two places. A line break or a
    // character of the URL alphabet is refused, not skipped.
    for (auto const* text : {"Z===", "====", "Z=g=", "Zg==Zg==", "Zm9\n", "Zm9-"}) {
        EXPECT_THROW((void)base64ToBinary(text), std::logic_error) << text;
    }
}

} // namespace
} // namespace QV::GP
