#include "libs/qvlibs/gp/text/StringEncoding.h"

#include <boost/locale/utf.hpp>

namespace QV::GP {

std::string details::utf_to_utf::apply(std::string_view text)
{
    namespace utf = boost::locale::utf;

    std::string clean;
    clean.reserve(text.size());
    for (auto const* position = text.begin(); position != text.end();) {
        auto const* next = position;
        auto const codePoint = utf::utf_traits<char>::decode(next, text.end());
        if (codePoint == utf::illegal || codePoint == utf::incomplete) {
            // Only the first byte goes: the one that broke the sequence may begin a sound one.
            ++position;
        } else {
            clean.append(position, next);
            position = next;
        }
    }
    return clean;
}

StringEncoding::StringEncoding(std::string_view text, eEncoding /*encoding*/)
    : m_text(details::utf_to_utf::apply(text))
{
}

} // namespace QV::GP
