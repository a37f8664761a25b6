/*
 * Ties the use of Xerces-C to the lifetime of objects and converts between UTF-8 and its UTF-16
 * strings.
 */
#include "libs/qvlibs/qvxml/Runtime.h"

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
    return boost::locale::conv::utf_to_utf<XMLCh>(GP::StringUtil::toXmlText(text));
}

std::string fromXerces(XMLCh const* text)
{
    // The conversion reads up to the terminating zero, so null must be caught first.
    return text != nullptr ? boost::locale::conv::utf_to_utf<char>(text) : std::string();
}

} // namespace QV::XML::detail
