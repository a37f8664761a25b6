#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <variant>

namespace qv::installer {

/// The kind of file that an installer arrives in.
enum class Container : std::int32_t
{
    /// To be detected from the file's extension.
    Unknown = 0,
    /// The file is the installer itself.
    Plain = 1,
    DiskImage = 2,
    IsoImage = 3,
    ZipArchive = 4,
};

/// The kind of installer. Only `Pkg` and `App` can be installed.
enum class Type : std::int32_t
{
    Unknown = 0,
    Pkg = 1,
    App = 2,
    Exe = 3,
    Deb = 5,
    Qvpkg = 6,
    Qvsup = 7,
};

/// A part of a product that its package offers as a choice.
enum class InstallComponentType : std::int32_t
{
    Application = 0,
    Library = 1,
    Vst = 2,
    Rtas = 3,
    Aax = 4,
    Au = 7,
    AaxAlt = 8,
    VstAlt = 9,
    Mosswick = 10,
    Fendrake = 11,
};

struct PluginConfiguration
{
    std::string location{};
    /// False switches the component's choices off.
    bool isSelected = true;
};

using PreferenceValue = std::variant<std::string, int>;
using PreferenceValues = std::unordered_map<std::string, PreferenceValue>;

/// Everything that one installation needs.
struct Configuration
{
    /// Install a package with the privileged command-line installer; otherwise the graphical one is opened on it.
    bool unattended = false;
    /// An update finds its folders itself: none is created and no choices are applied.
    bool isUpdate = false;
    /// Neutralise the package's post-install scripts that start the hardware agent.
    bool patchPostInstallScripts = false;
    /// Leave the choice of the former product Mosswick as the package sets it, instead of deselecting it.
    bool keepMosswickChoice = false;
    Container container = Container::Unknown;
    Type type = Type::Unknown;
    /// The downloaded file.
    boost::filesystem::path installerPath{};
    /// Empty for updates.
    boost::filesystem::path appLocation{};
    /// Empty for updates.
    boost::filesystem::path contentLocation{};
    /// Where archives are extracted and choice files written. It must exist.
    boost::filesystem::path temporaryFolder{};
    std::string binaryName{};
    std::string productName{};
    std::string internalName{};
    std::map<InstallComponentType, PluginConfiguration> components{};
    /// Receives fractions from 0 to 1, possibly on another thread than the installing one. May be empty.
    std::function<void(float)> progressCallback{};
    /// Extract a content library from its packages and register it, without the system installer.
    bool contentFromInstallMedium = false;
    /// The preference domain, without the maker's prefix, under which extracted content is registered.
    std::string registryKey{};
    /// The values written there.
    PreferenceValues productSpecificValues{};
    /// The name of the product that plays a content library.
    std::string poweredBy{};
};

} // namespace qv::installer
