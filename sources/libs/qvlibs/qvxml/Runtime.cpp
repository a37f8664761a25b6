#include "libs/qvlibs/qvxml/Runtime.h"

#include "libs/qvlibs/gp/text/StringEncoding.h"
#include "libs/qvlibs/qvxml/Library.h"

#include <boost/locale/encoding_utf.hpp>

namespace QV::XML::detail {
namespace {

bool isForbiddenInXml(XMLCh unit)
{
    constexpr XMLCh firstNonCharacter = 0xFFFE;
    return (unit < u' ' && unit != u'\t' && unit != u'\n' && unit != u'\r') || unit >= firstNonCharacter;
}

} // namespace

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
    std::erase_if(converted, isForbiddenInXml);
    return converted;
}

std::string fromXerces(XMLCh const* text)
{
    return text != nullptr ? boost::locale::conv::utf_to_utf<char>(text) : std::string();
}

} // namespace QV::XML::detail
