#include "productdb/common/DownloadTypes.h"

#include "productdb/common/NameTable.h"

#include <array>

namespace QV::PA {

namespace {

constexpr auto collDownloadTypes = std::to_array<tNamedValue<eDownloadType>>({
    {"Additional Software", eDownloadTypeNewProduct},
    {"Product Updates", eDownloadTypeUpdate},
    {"Driver Updates", eDownloadTypeDriver},
    {"Additional Content", eDownloadTypeAddon},
    {"Manuals and Tutorials", eDownloadTypeDocumentation},
});

} // namespace

eDownloadType translateDownloadType(std::string const& displayName)
{
    return findValueIgnoringCase(collDownloadTypes, displayName).value_or(eDownloadTypeAll);
}

std::string translateDownloadType(eDownloadType type)
{
    return std::string(findName(collDownloadTypes, type).value_or(""));
}

} // namespace QV::PA
