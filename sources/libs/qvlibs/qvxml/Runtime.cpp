#include "libs/qvlibs/qvxml/Runtime.h"

#include "libs/qvlibs/gp/text/StringEncoding.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "libs/qvlibs/qvxml/Library.h"

#include <boost/locale/encoding_utf.hpp>

namespace QV::XML::detail {

Runtime::Runtime()
{
    init();
}

Runtime::~Runtime()
{
    deInit();
}

XercesString toXerces(std::string_view text)
{
    auto converted = boost::locale::conv::utf_to_utf<XMLCh>(GP::details::utf_to_utf::apply(text));
    // A surrogate pair stands for a code point above U+FFFF, which XML allows, so each unit can be judged alone.
    std::erase_if(converted, [](XMLCh unit) { return GP::StringUtil::isForbiddenInXml(unit); });
    return converted;
}

std::string fromXerces(XMLCh const* text)
{
    return text != nullptr ? boost::locale::conv::utf_to_utf<char>(text) : std::string();
}

} // namespace QV::XML::detail
