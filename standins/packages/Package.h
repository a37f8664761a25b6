#pragma once

#include "standins/packages/Manifest.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A package is one xar archive of a manifest, a payload and scripts. The payload is a gzip cpio archive whose members
/// are named "./<component>/...".
namespace standins::packages {

inline constexpr char manifestEntry[] = "Manifest";
inline constexpr char payloadEntry[] = "Payload";
inline constexpr char postInstallEntry[] = "Scripts/postinstall";

/// A file that a package installs: a text, followed by any amount of noise that stands for code or samples.
struct PayloadFile
{
    Component component = Component::Application;
    /// Relative to the component's folder.
    std::string path{};
    std::string text{};
    std::uint64_t noiseBytes = 0;
    bool executable = false;
    /// Set-user, set-group and sticky bits, as a hostile package would give them.
    unsigned specialBits = 0;
    /// A link to this target in place of the file.
    std::optional<std::string> linkTarget{};
    /// A character device in place of the file.
    bool device = false;

    [[nodiscard]] std::uint64_t size() const { return text.size() + noiseBytes; }
    /// Hands out the file's bytes block by block; they are the same each time.
    void produce(std::function<void(std::string_view)> const& consume) const;
};

/// The recipe of a package.
struct Package
{
    Manifest manifest{};
    std::vector<PayloadFile> files{};
    /// Run by `sh` after the files are in place, with the package, the product's folder and the root as arguments.
    std::optional<std::string> postInstallScript{};
};

/// Streams the package into `file`. Throws `std::runtime_error`.
void writePackage(Package const& package, boost::filesystem::path const& file);

/// The text of a small entry of a package file, if it has that entry. Throws `std::runtime_error`.
[[nodiscard]] std::optional<std::string> readPackageEntry(boost::filesystem::path const& file, std::string const& name);

/// Throws `std::runtime_error` when the file is no package.
[[nodiscard]] Manifest readManifest(boost::filesystem::path const& file);

} // namespace standins::packages
