#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standins::packages {

/// A part of a package that is chosen, and placed, as a whole.
enum class Component
{
    Application,
    Library,
    Vst,
    Vst3,
    AudioUnit,
    Aax,
    HardwareAgent,
    /// A former product that application packages still carry.
    Mosswick,
};

struct ComponentTraits
{
    Component component;
    /// Its folder in the payload, and its name in the manifest.
    std::string_view name;
    /// The fixed system path under which it is installed unless a choice says otherwise.
    std::string_view defaultLocation;
    /// The identifier of its choice; "{}" stands for the product's name without white space.
    std::string_view choicePattern;
};

[[nodiscard]] ComponentTraits const& traitsOf(Component component);

/// What a package says about itself.
struct Manifest
{
    std::string productName{};
    std::string version{};
    /// The product's preference domain, without the maker's prefix.
    std::string regKey{};
    /// The product's own folder, which is made in the location of the main component.
    std::string folderName{};
    /// A file in that folder without which the product does not count as being there.
    std::string keyFile{};
    /// The main component, `Application` or `Library`, comes first.
    std::vector<Component> components{};
    std::uint64_t installedBytes = 0;
    bool isUpdate = false;
    bool needsRestart = false;

    [[nodiscard]] std::string choiceIdentifier(Component component) const;

    bool operator==(Manifest const&) const = default;
};

[[nodiscard]] std::string toText(Manifest const& manifest);
/// Throws `std::runtime_error` for a text that is no manifest, or one whose names would leave their folders.
[[nodiscard]] Manifest parseManifest(std::string const& text);

} // namespace standins::packages
