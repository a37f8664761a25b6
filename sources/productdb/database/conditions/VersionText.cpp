#include "productdb/database/conditions/VersionText.h"

#include "libs/qvlibs/gp/text/StringUtil.h"

namespace QV::FY3 {

qv::commons::VersionNumber parseVersion(std::string_view text)
{
    return qv::commons::toVersionNumber(GP::StringUtil::toAscii(text));
}

std::string toFullString(qv::commons::VersionNumber const& version)
{
    constexpr unsigned components = 4;
    return toString(version, components);
}

} // namespace QV::FY3
