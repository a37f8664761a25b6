#include "standins/tools/Installation.h"

#include "libs/commons/VersionNumber.h"
#include "libs/filesystem/HfsPath.h"
#include "platform/PreferenceDomain.h"
#include "platform/Root.h"
#include "standins/packages/OutputFile.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace standins::tools {

using packages::Component;
using packages::Manifest;

namespace {

struct RegistrationKeys
{
    char const* folder;
    char const* version;
};

Component mainComponent(Manifest const& manifest)
{
    return manifest.components.front();
}

RegistrationKeys keysOf(Manifest const& manifest)
{
    return mainComponent(manifest) == Component::Library ? RegistrationKeys{"ContentDir", "ContentVersion"}
                                                         : RegistrationKeys{"InstallDir", "InstallVersion"};
}

qv::platform::PreferenceDomain domainOf(Manifest const& manifest)
{
    return {"com.velmora." + manifest.regKey, qv::platform::PreferenceScope::AllUsers};
}

/// Nothing unless the folder is registered and exists.
std::optional<fs::path> registeredFolder(Manifest const& manifest)
{
    auto const value = domainOf(manifest).get<std::string>(keysOf(manifest).folder).value_or("");
    fs::path const folder = qv::filesystem::is_hfs_path(value) ? qv::filesystem::hfs_to_posix_path(value) : value;
    return folder.is_absolute() && fs::is_directory(folder) ? std::optional(folder) : std::nullopt;
}

} // namespace

Installation::Installation(Manifest manifest, Choices choices)
    : m_manifest(std::move(manifest))
    , m_choices(std::move(choices))
{
    if (!m_manifest.isUpdate) {
        m_productFolder = locationOf(mainComponent(m_manifest)) / m_manifest.folderName;
    } else if (auto const folder = registeredFolder(m_manifest)) {
        m_productFolder = *folder;
    } else {
        throw Refusal("installer: Error - Installation folder not found!");
    }
}

void Installation::refuseDowngrade() const
{
    using qv::commons::toVersionNumber;
    auto const folder = registeredFolder(m_manifest);
    auto const version = domainOf(m_manifest).get<std::string>(keysOf(m_manifest).version).value_or("");
    if (folder && fs::exists(*folder / m_manifest.keyFile)
        && toVersionNumber(version) > toVersionNumber(m_manifest.version)) {
        throw Refusal("installer: Error - A more recent version of " + m_manifest.productName + " is installed.");
    }
}

std::optional<fs::path> Installation::targetOf(Component component, fs::path const& file) const
{
    if (m_choices.deselected.contains(component)) {
        return std::nullopt;
    }
    return (component == mainComponent(m_manifest) ? m_productFolder : locationOf(component)) / file;
}

void Installation::registerProduct() const
{
    if (m_choices.deselected.contains(mainComponent(m_manifest))) {
        return;
    }
    auto const keys = keysOf(m_manifest);
    auto const written = domainOf(m_manifest).update([&](qv::platform::PropertyMap& values) {
        values[keys.folder] = qv::filesystem::posix_to_hfs_path(m_productFolder.string() + '/');
        values[keys.version] = m_manifest.version;
    });
    if (!written) {
        throw std::runtime_error("could not write the preferences of " + m_manifest.productName);
    }
}

fs::path Installation::locationOf(Component component) const
{
    auto const chosen = m_choices.locations.find(component);
    return chosen != m_choices.locations.end() ? chosen->second
                                               : qv::platform::systemPath(traitsOf(component).defaultLocation);
}

fs::path installDirectly(packages::Package const& package, fs::path const& location)
{
    Choices choices{.deselected = {Component::Mosswick}};
    if (!location.empty()) {
        choices.locations[mainComponent(package.manifest)] = fs::absolute(location);
    }
    Installation const installation(package.manifest, choices);
    for (auto const& file : package.files) {
        if (auto const target = installation.targetOf(file.component, file.path)) {
            packages::OutputFile output(*target, file.executable);
            file.produce([&](std::string_view bytes) { output.write(bytes); });
            output.finish();
        }
    }
    installation.registerProduct();
    return installation.productFolder();
}

} // namespace standins::tools
