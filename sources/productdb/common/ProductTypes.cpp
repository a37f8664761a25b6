#include "productdb/common/ProductTypes.h"

#include "productdb/common/NameTable.h"

#include <array>
#include <map>

namespace QV::PA {

namespace {

constexpr auto collTypes = std::to_array<tNamedValue<eProductType>>({
    {"app", eProductTypeApplication},
    {"utility", eProductTypeUtility},
    {"content", eProductTypeContent},
    {"3rdparty", eProductTypeContent},
    {"plugin", eProductTypePlugin},
    {"driver", eProductTypeDriver},
    {"bundle", eProductTypeBundle},
});

constexpr auto collTargets = std::to_array<tNamedValue<eTarget>>({
    {"All", eTargetAll},
    {"Standalone", eTargetStandalone},
    {"VST", eTargetVST},
    {"VST64", eTargetVST64},
    {"AU", eTargetAU},
    {"RTAS", eTargetRTAS},
    {"AAX", eTargetAAX},
    {"AAX64", eTargetAAX64},
    {"DXi", eTargetDXi},
    {"VST3", eTargetVST3},
});

std::map<eProductType, std::string> firstNamesOfTypes()
{
    std::map<eProductType, std::string> names;
    for (auto const& [name, type] : collTypes) {
        names.emplace(type, name);
    }
    return names;
}

} // namespace

eProductType translateProductType(std::string const& name)
{
    return findValueIgnoringCase(collTypes, name).value_or(eProductTypeUnknown);
}

std::string const& translateProductType(eProductType type)
{
    // Never destroyed: at exit, a scan runs until the engine goes, and that is older than these.
    static auto const& s_names = *new auto(firstNamesOfTypes());
    static auto const& s_noName = *new std::string("empty");

    auto const found = s_names.find(type);
    return found != s_names.end() ? found->second : s_noName;
}

eTarget translateTarget(std::string const& name)
{
    return findValue(collTargets, name).value_or(eTargetNone);
}

std::string translateTarget(eTarget target)
{
    return std::string(findName(collTargets, target).value_or(""));
}

} // namespace QV::PA
