#pragma once

#include <string>
#include <vector>

namespace QV::FY3 {

struct ResourceInfo;

/// Separates the levels of a resource location, and the parts of cache keys and level-1 names.
inline constexpr char kStrLocationSeparator[] = "|";
/// How a location spells a separator that belongs to a level.
inline constexpr char kStrLiteralLocationSeparator[] = "\\|";
/// Stands in for such a separator while a location is being split.
inline constexpr char kStrEscapedLocationSeparator[] = "[location-separator]";

namespace FileResourceUtilities {

/// Makes a lower-case folder name from free text. A text that loses characters gains a digest, to stay distinct.
[[nodiscard]] std::string sanitizeLevelName(std::string const& text);

/// Sanitises each level of a relative folder path and drops the empty ones.
[[nodiscard]] std::string sanitizeSubPath(std::string const& path);

/// "vendor|name", or the name alone: the resource's key in the engine database and its location for look-ups.
[[nodiscard]] std::string getLevel1Name(ResourceInfo const& resource);

/// The resource's folder, relative to the folder of its type.
[[nodiscard]] std::string getLevel1Path(ResourceInfo const& resource);

/// The form in which resource names are compared, since their letter case means nothing.
[[nodiscard]] std::string lowerCased(std::string text);

/// The levels of `text` that are not empty.
[[nodiscard]] std::vector<std::string> splitLevels(std::string const& text, char const* separator);

/// The levels of a location, in which each escaped separator is left as `kStrEscapedLocationSeparator`.
[[nodiscard]] std::vector<std::string> splitLocation(std::string const& location);

} // namespace FileResourceUtilities

} // namespace QV::FY3
