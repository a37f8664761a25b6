#include "standins/packages/Manifest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace standins::packages {

namespace {

constexpr std::array componentTraits{
    ComponentTraits{Component::Application, "Application", "/Applications/Velmora", "{}"},
    ComponentTraits{Component::Library, "Library", "/Users/Shared", "{}_Library"},
    ComponentTraits{Component::Vst, "VST", "/Library/Audio/Plug-Ins/VST", "{}_VST"},
    ComponentTraits{Component::Vst3, "VST3", "/Library/Audio/Plug-Ins/VST3", "{}_VST3"},
    ComponentTraits{Component::AudioUnit, "AU", "/Library/Audio/Plug-Ins/Components", "{}_AU"},
    ComponentTraits{Component::Aax, "AAX", "/Library/Application Support/Avid/Audio/Plug-Ins", "{}_AAX"},
    ComponentTraits{Component::HardwareAgent, "Hardware", "/Library/Application Support/Velmora/Hardware", "{}_Agent"},
    ComponentTraits{Component::Mosswick, "Mosswick", "/Applications/Velmora/Mosswick", "Mosswick"},
};

bool isSingleName(std::string const& name)
{
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

bool hasMainComponent(Manifest const& manifest)
{
    return !manifest.components.empty()
           && (manifest.components.front() == Component::Application
               || manifest.components.front() == Component::Library);
}

} // namespace

void to_json(nlohmann::json& json, Component component)
{
    json = traitsOf(component).name;
}

void from_json(nlohmann::json const& json, Component& component)
{
    auto const traits = std::ranges::find(componentTraits, json.get<std::string>(), &ComponentTraits::name);
    if (traits == componentTraits.end()) {
        throw std::runtime_error("the manifest names an unknown component");
    }
    component = traits->component;
}

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Manifest, productName, version, regKey, folderName, keyFile, components,
                                   installedBytes, isUpdate, needsRestart)

ComponentTraits const& traitsOf(Component component)
{
    return *std::ranges::find(componentTraits, component, &ComponentTraits::component);
}

std::string Manifest::choiceIdentifier(Component component) const
{
    auto name = productName;
    std::erase_if(name, [](unsigned char character) { return std::isspace(character) != 0; });
    return fmt::format(fmt::runtime(traitsOf(component).choicePattern), name);
}

std::string toText(Manifest const& manifest)
{
    return nlohmann::json(manifest).dump(2) + '\n';
}

Manifest parseManifest(std::string const& text)
{
    Manifest manifest;
    try {
        nlohmann::json::parse(text).get_to(manifest);
    } catch (nlohmann::json::exception const& error) {
        throw std::runtime_error(std::string("the manifest is malformed: ") + error.what());
    }
    if (!isSingleName(manifest.folderName) || !isSingleName(manifest.regKey) || !hasMainComponent(manifest)) {
        throw std::runtime_error("the manifest does not describe a product that can be installed");
    }
    return manifest;
}

} // namespace standins::packages
