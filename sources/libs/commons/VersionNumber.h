#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qv::commons {

/// A version of three components and an optional build number.
///
/// Builds are compared only when both sides have one or neither has, so 1.2.3 equals 1.2.3.4 and 1.2.3.5, which differ
/// from each other. Take care when mixing the two kinds as keys of an ordered container.
struct VersionNumber
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t micro = 0;
    std::uint32_t build = 0;
    bool hasBuild = false;
};

std::weak_ordering operator<=>(VersionNumber const& left, VersionNumber const& right);
bool operator==(VersionNumber const& left, VersionNumber const& right);

/// Whether all four components are 0.
constexpr bool isNull(VersionNumber const& version)
{
    return version.major == 0 && version.minor == 0 && version.micro == 0 && version.build == 0;
}

/// Reads the numbers at the start of `text`, which are separated by '.', '-', '_', '/' or a blank and may end in a
/// release mark such as "(R45)". Four numbers set `hasBuild`. Never fails: a text without a number is the null version.
VersionNumber toVersionNumber(std::string_view text);

/// Unpacks major * 10,000,000 + minor * 100,000 + micro.
constexpr VersionNumber toVersionNumberFromBoostVersion(int packed)
{
    constexpr std::uint32_t majorUnit = 10'000'000;
    constexpr std::uint32_t minorUnit = 100'000;
    auto const value = static_cast<std::uint32_t>(packed);
    return {value / majorUnit, value % majorUnit / minorUnit, value % minorUnit};
}

/// The first `components` components (at least the major one) joined by dots, whatever `hasBuild` says.
std::string toString(VersionNumber const& version, unsigned components);

/// Writes the build only if the version has one.
std::ostream& operator<<(std::ostream& stream, VersionNumber const& version);

} // namespace qv::commons
