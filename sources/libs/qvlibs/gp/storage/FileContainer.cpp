/*
 * Converts entry names between UTF-8 and the fixed UTF-16 field of an entry header.
 */
#include "libs/qvlibs/gp/storage/FileContainer.h"

#include <boost/locale/encoding_utf.hpp>

#include <algorithm>

namespace QV::GP::FileContainer {

using boost::locale::conv::utf_to_utf;

std::string tEntryHeader::getName() const
{
    return utf_to_utf<char>(name.data(), std::find(name.data(), name.data() + name.size(), u'\0'));
}

bool tEntryHeader::setName(std::string_view utf8Name)
{
    auto const utf16Name = utf_to_utf<char16_t>(utf8Name.data(), utf8Name.data() + utf8Name.size());
    // The `>=` keeps one unit for the terminator, so 311 units are the most that fit.
    if (utf16Name.empty() || utf16Name.size() >= name.size()) {
        return false;
    }
    name.fill(u'\0');
    std::ranges::copy(utf16Name, name.begin());
    // The conversion skips malformed sequences and `getName` stops at a NUL, so either makes the
    // round trip differ.
    return getName() == utf8Name;
}

} // namespace QV::GP::FileContainer
