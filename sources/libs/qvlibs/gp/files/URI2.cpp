/*
 * Turns a file name into a file URL by keeping its POSIX path and escaping that path byte by byte
 * when the text is asked for.
 */
#include "libs/qvlibs/gp/files/URI2.h"

#include "libs/qvlibs/gp/text/StringUtil.h"

#include <locale>

namespace QV::GP {
namespace {

constexpr std::size_t kDigitsPerByte = 2;

bool needsEncoding(char character)
{
    // The slash stays plain so that the path keeps its levels; '%' is not listed, so a literal one
    // becomes "%25".
    constexpr std::string_view plainMarks = "/-._~";
    return !std::isalnum(character, std::locale::classic()) && plainMarks.find(character) == std::string_view::npos;
}

} // namespace

URI2::URI2(FileName const& file)
    : m_path(file.getPosixPath())
{
}

std::string URI2::toString() const
{
    std::string text = isNull() ? "" : "file://";
    for (char const character : m_path.string()) {
        if (needsEncoding(character)) {
            text += '%';
            // Without the cast, a byte above 0x7F would be negative where `char` is signed.
            StringUtil::appendHex(text, static_cast<unsigned char>(character), kDigitsPerByte);
        } else {
            text += character;
        }
    }
    return text;
}

} // namespace QV::GP
