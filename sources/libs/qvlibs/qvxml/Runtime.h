#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

/// What the wrapper's classes share of Xerces-C. Not for use outside this library.
namespace QV::XML::detail {

/// Keeps Xerces-C running while it lives.
class Runtime final
{
public:
    Runtime();
    Runtime(Runtime const&) = delete;
    Runtime& operator=(Runtime const&) = delete;
    ~Runtime();
};

using XercesString = std::basic_string<XMLCh>;

/// Leaves out what `GP::StringUtil::toXmlText` leaves out.
[[nodiscard]] XercesString toXerces(std::string_view text);

/// Takes null for the empty text.
[[nodiscard]] std::string fromXerces(XMLCh const* text);

} // namespace QV::XML::detail
