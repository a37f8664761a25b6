#pragma once

#include "libs/commons/CatalogueConstants.h"
#include "standins/catalogue/Catalogue.h"

// Install media: folders with the descriptor "medium.pmd" and the installers that it lists.
namespace standins::catalogue {

/// One installer, as the descriptor lists it.
struct MediumEntry
{
    qv::commons::UPID upid{};
    qv::commons::VersionNumber version{};
    /// Relative to the medium's root.
    std::string filePath{};
    bool isPlayer = false;
};

struct MediumOptions
{
    /// By default the built-in bundle. One that the catalogue does not have makes a medium that nobody recognises.
    qv::commons::UPID bundle = qv::commons::s_bundlePlayers.front().bundle;
    /// By default the bundle's members. Bundles among them are left out.
    std::vector<Product> products{};
    /// Takes each product's first release instead of its newest full installer, so that the cloud has an update for
    /// those with several releases.
    bool oldest = false;
    /// Takes every product in this version, which need not be a published one.
    std::optional<qv::commons::VersionNumber> version{};
    /// Puts a "Library Part" beside the package of each library, as media of some bundles have them. Its payload holds
    /// the library's files, and next to them a set-user file, a link out of the library and, when we are root,
    /// a character device, as a hostile medium would. Only root's helper can extract a device and leave it out; anybody
    /// else's fails at it.
    bool hostileLibraryParts = false;
};

/// Writes a medium to `folder`, which must be missing or empty. It appears all at once, so a folder in the root's
/// "Volumes" is mounted complete. Throws a `std::exception` when it cannot be written.
std::vector<MediumEntry> writeMedium(Catalogue const& catalogue, boost::filesystem::path const& folder,
                                     MediumOptions const& options = {});

/// The bytes of a descriptor alone. The entries are not checked, so they may name files that no sound medium would.
[[nodiscard]] std::string mediumDescriptor(qv::commons::UPID const& bundle,
                                           qv::commons::VersionNumber const& bundleVersion,
                                           std::vector<MediumEntry> const& entries);

} // namespace standins::catalogue
