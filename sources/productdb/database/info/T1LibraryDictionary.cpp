#include "productdb/database/info/T1LibraryDictionary.h"

#include <fmt/core.h>

#include <map>

namespace QV::FY3 {
namespace {

constexpr std::uint32_t kFirstSNPID = 1808;
constexpr std::uint32_t kLibraryCount = 60;

std::map<std::string, PA::SNPID> makeDictionary()
{
    std::map<std::string, PA::SNPID> dictionary;
    for (std::uint32_t index = 0; index < kLibraryCount; ++index) {
        dictionary.emplace(fmt::format("Legacy{:02}.wqs", index + 1), kFirstSNPID + index);
    }
    return dictionary;
}

} // namespace

PA::SNPID T1LibraryDictionary::getSNPID(std::string const& fileName)
{
    // Never destroyed: at exit, a scan runs until the engine goes, and that is older than this.
    static auto const& dictionary = *new auto(makeDictionary());
    auto const row = dictionary.find(fileName);
    return row != dictionary.end() ? row->second : PA::SNPID();
}

} // namespace QV::FY3
