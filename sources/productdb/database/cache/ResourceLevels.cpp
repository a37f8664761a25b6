/*
 * Turns resource names and locations into folder names, database keys and lists of levels. Keys
 * keep the text as it is, while paths pass each level through `sanitizeLevelName`. Splitting a
 * location leaves placeholders in its levels, which that function turns back into separators.
 */
#include "productdb/database/cache/ResourceLevels.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/text/Hash.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/cache/ResourceInfo.h"

#include <algorithm>
#include <string_view>

namespace QV::FY3::FileResourceUtilities {

using GP::kStrDirSeparator;

namespace {

bool isAllowedInLevel(char c)
{
    // Dots and slashes are not in the list, so a level can come out neither as ".." nor as a
    // nested path.
    constexpr std::string_view signs = " +-_";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || signs.find(c) != std::string_view::npos;
}

} // namespace

std::string sanitizeLevelName(std::string const& text)
{
    auto unescaped = text;
    // Both spellings of a separator must give one folder: "a[location-separator]b" and "a|b" each
    // become "ab_" plus the digest of "a|b".
    GP::StringUtil::replaceSubstring(unescaped, kStrEscapedLocationSeparator, kStrLocationSeparator);

    auto level = unescaped;
    std::erase_if(level, [](char c) { return !isAllowedInLevel(c); });
    // Compared before lower-casing, so letter case alone adds no digest: "Foo" and "foo" share a
    // folder, while "1.2" and "12" do not.
    if (level != text) {
        level += '_' + GP::HASH::getHash(unescaped, GP::HASH::eHashMD5);
    }
    return lowerCased(level);
}

std::string sanitizeSubPath(std::string const& path)
{
    std::string sanitized;
    for (auto const& level : splitLevels(path, kStrDirSeparator)) {
        sanitized += sanitizeLevelName(level) + kStrDirSeparator;
    }
    return sanitized;
}

std::string getLevel1Name(ResourceInfo const& resource)
{
    return resource.vendor.empty() ? resource.name : resource.vendor + kStrLocationSeparator + resource.name;
}

std::string getLevel1Path(ResourceInfo const& resource)
{
    auto const vendorLevel = resource.vendor.empty() ? "" : sanitizeLevelName(resource.vendor) + kStrDirSeparator;
    return vendorLevel + sanitizeLevelName(resource.name) + kStrDirSeparator;
}

std::string lowerCased(std::string text)
{
    GP::StringUtil::toLower(text);
    return text;
}

std::vector<std::string> splitLevels(std::string const& text, char const* separator)
{
    std::vector<std::string> levels;
    for (auto start = text.find_first_not_of(separator); start != std::string::npos;) {
        // For the last level `end` is `npos`: `substr` then takes the rest, and the next search
        // ends the loop. "|a||b" gives "a" and "b".
        auto const end = text.find_first_of(separator, start);
        levels.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(separator, end);
    }
    return levels;
}

std::vector<std::string> splitLocation(std::string const& location)
{
    auto masked = location;
    // Masking must come before the split: `x\|y|z` becomes the two levels "x[location-separator]y"
    // and "z".
    GP::StringUtil::replaceSubstring(masked, kStrLiteralLocationSeparator, kStrEscapedLocationSeparator);
    return splitLevels(masked, kStrLocationSeparator);
}

} // namespace QV::FY3::FileResourceUtilities
