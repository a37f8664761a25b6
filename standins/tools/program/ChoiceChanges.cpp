#include "standins/tools/program/ChoiceChanges.h"

#include <pugixml.hpp>

#include <algorithm>

namespace standins::tools {

namespace {

using packages::Manifest;

Refusal malformed()
{
    return Refusal("installer: Error - The choices file either could not be found or was malformed.");
}

void addValue(pugi::xml_node change, char const* key, char const* type, std::string const& text)
{
    change.append_child("key").text() = key;
    change.append_child(type).text() = text.c_str();
}

std::string valueOf(pugi::xml_node change, std::string_view key)
{
    return change.find_child([key](pugi::xml_node child) { return child.child_value() == key; })
        .next_sibling()
        .child_value();
}

void apply(pugi::xml_node change, Manifest const& manifest, Choices& choices)
{
    auto const component = std::ranges::find(manifest.components, valueOf(change, "choiceIdentifier"),
                                             [&](auto candidate) { return manifest.choiceIdentifier(candidate); });
    auto const attribute = valueOf(change, "choiceAttribute");
    auto const setting = valueOf(change, "attributeSetting");
    if (component == manifest.components.end() || (attribute != "selected" && attribute != "customLocation")) {
        throw malformed();
    }

    if (attribute == "customLocation") {
        if (!setting.starts_with('/')) {
            throw Refusal("installer: Error trying to locate volume at " + setting);
        }
        choices.locations[*component] = setting;
    } else if (setting == "0") {
        choices.deselected.insert(*component);
    }
}

} // namespace

void printChoiceChanges(Manifest const& manifest, std::ostream& output)
{
    pugi::xml_document document;
    auto declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    auto plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";

    auto changes = plist.append_child("array");
    for (auto const component : manifest.components) {
        auto const change = changes.append_child("dict");
        addValue(change, "attributeSetting", "integer", "1");
        addValue(change, "choiceAttribute", "string", "selected");
        addValue(change, "choiceIdentifier", "string", manifest.choiceIdentifier(component));
    }
    document.save(output);
}

Choices readChoiceChanges(Manifest const& manifest, boost::filesystem::path const& file)
{
    pugi::xml_document document;
    if (!document.load_file(file.c_str()) || !document.child("plist").child("array")) {
        throw malformed();
    }
    Choices choices;
    for (auto const change : document.child("plist").child("array").children()) {
        apply(change, manifest, choices);
    }
    return choices;
}

} // namespace standins::tools
