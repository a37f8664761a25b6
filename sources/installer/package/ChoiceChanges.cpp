#include "installer/package/ChoiceChanges.h"

#include "installer/Exception.h"
#include "platform/files/Files.h"

#include <boost/algorithm/string/predicate.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <sstream>

namespace qv::installer::util {

namespace {

using boost::algorithm::iequals;

constexpr auto librarySuffix = "_Library";
constexpr auto mosswickChoice = "Mosswick";
constexpr auto fendrakeChoice = "Fendrake";
constexpr std::array hostsWithLibraryFolders{"Lumbra", "Sivort", "Pellion"};

/// One `dict` of the list, whose three values are found by their position.
struct ChoiceChange
{
    explicit ChoiceChange(pugi::xml_node dict)
        : setting(dict.first_child().next_sibling())
    {
        auto const attributeNode = setting.next_sibling().next_sibling();
        attribute = attributeNode.child_value();
        identifier = attributeNode.next_sibling().next_sibling().child_value();
    }

    pugi::xml_node setting;
    std::string attribute;
    std::string identifier;
};

std::string withoutWhiteSpace(std::string text)
{
    std::erase_if(text, [](char character) { return std::isspace(character, std::locale::classic()); });
    return text;
}

bool isDeselected(std::string const& identifier, Configuration const& configuration)
{
    auto deselected = identifier == mosswickChoice && !configuration.keepMosswickChoice;
    for (auto const& [component, choice] : configuration.components) {
        auto const componentIdentifier = detail::translateInstallSelectedConfig(component, configuration);
        deselected |= !choice.isSelected && identifier.find(componentIdentifier) != std::string::npos;
    }
    return deselected;
}

void addCustomLocationEntry(pugi::xml_node choices, boost::filesystem::path const& location,
                            std::string const& identifier)
{
    auto dict = choices.append_child("dict");
    auto const add = [&](char const* key, char const* value) {
        dict.append_child("key").text() = key;
        dict.append_child("string").text() = value;
    };
    add("attributeSetting", location.c_str());
    add("choiceAttribute", "customLocation");
    add("choiceIdentifier", identifier.c_str());
}

void patchChoices(pugi::xml_node choices, Configuration const& configuration)
{
    auto const application = detail::translateInstallSelectedConfig(InstallComponentType::Application, configuration);
    std::string appChoice;
    std::string libraryChoice;

    for (auto const dict : choices.children()) {
        ChoiceChange const change(dict);
        if (iequals(change.identifier, application)) {
            appChoice = change.identifier;
        }
        if (change.identifier.ends_with(librarySuffix)) {
            libraryChoice = change.identifier;
        }
        // A setting without text, such as <true/>, cannot be switched off.
        if (change.attribute == "selected" && isDeselected(change.identifier, configuration) && change.setting.text()) {
            change.setting.text() = "0";
        }
    }

    if (!appChoice.empty() && !iequals(appChoice, fendrakeChoice)) {
        addCustomLocationEntry(choices, configuration.appLocation, appChoice);
    }
    if (!libraryChoice.empty()) {
        addCustomLocationEntry(choices, configuration.contentLocation, libraryChoice);
    }
}

} // namespace

void patchChoiceChangesXml(boost::filesystem::path const& file, Configuration const& configuration)
{
    pugi::xml_document document;
    auto const text = platform::readFile(file);
    if (!text || !document.load_buffer(text->data(), text->size(), pugi::parse_full)) {
        throw Exception(Exception::Type::XmlError);
    }

    patchChoices(document.document_element().first_child(), configuration);

    std::ostringstream patched;
    document.save(patched, "  ");
    if (!platform::replaceFile(file, patched.str())) {
        throw Exception(Exception::Type::XmlError);
    }
}

std::string detail::translateInstallSelectedConfig(InstallComponentType component, Configuration const& configuration)
{
    auto const product = withoutWhiteSpace(configuration.productName);
    switch (component) {
    case InstallComponentType::Application:
        return product;
    case InstallComponentType::Library:
        return withoutWhiteSpace(configuration.internalName) + librarySuffix;
    case InstallComponentType::Vst:
    case InstallComponentType::VstAlt:
        return product + "_VST";
    case InstallComponentType::Rtas:
        return product + "_RTAS";
    case InstallComponentType::Aax:
    case InstallComponentType::AaxAlt:
        return product + "_AAX";
    case InstallComponentType::Au:
        return product + "_AU";
    case InstallComponentType::Mosswick:
        return mosswickChoice;
    case InstallComponentType::Fendrake:
        return fendrakeChoice;
    }
    throw Exception(Exception::Type::Unknown);
}

std::string detail::getContentFolderName(std::string const& productName, std::string const& poweredBy)
{
    auto const needsSuffix = std::ranges::count(hostsWithLibraryFolders, poweredBy) != 0;
    return needsSuffix && !productName.ends_with("Library") ? productName + " Library" : productName;
}

} // namespace qv::installer::util
