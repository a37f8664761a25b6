/*
 * Writes products as one XML document, with a Product element for each under a common root.
 * toProductInformationXml calls addRecord for each product, and the helpers append their elements
 * to the record, so the order of the calls is the order in the document. The full product list
 * travels along because a bundle's members are stored as UPIDs but written as SNPIDs.
 */
#include "standins/catalogue/ProductInformation.h"

#include "libs/commons/CatalogueConstants.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace standins::catalogue {

namespace {

using qv::commons::EngineName;
using qv::commons::s_engineNames;

/// A client keeps the record that it has unless this is higher, so raise it with any change to what a record says.
constexpr unsigned recordVersion = 1;

char const* typeName(ProductKind kind)
{
    switch (kind) {
    case ProductKind::Application:
        return "App";
    case ProductKind::Plugin:
        return "Plugin";
    case ProductKind::Content:
        return "Content";
    case ProductKind::Bundle:
        return "Bundle";
    }
    // Reached only by a value outside the enumeration; addText then leaves out the Type element.
    return "";
}

/// An empty text adds nothing.
void addText(pugi::xml_node parent, char const* name, std::string const& text)
{
    if (!text.empty()) {
        parent.append_child(name).text() = text.c_str();
    }
}

// Describes the engine that an application provides; an id that is not in s_engineNames adds
// nothing. For an id that is found, the product must have a release, as front() is undefined on an
// empty vector.
void addEngine(pugi::xml_node record, Product const& product)
{
    auto const engine = std::ranges::find(s_engineNames, static_cast<int>(product.engineId), &EngineName::id);
    if (engine == s_engineNames.end()) {
        return;
    }
    // The family carries the major version of the oldest release: 6.1.0 followed by 6.2.1 gives 6.
    auto family = record.append_child("ProductFamily");
    addText(family, "Name", std::string(engine->name));
    family.append_child("Version").text() = product.releases.front().version.major;
    record.append_child("AuthAppID").text() = engine->id;
    addText(record, "HostMode", "Host");
    addText(record, "FileExtension", "qv" + product.snpid);
}

// Links content to the application that plays it. The name must match the table exactly; without a
// match the record gets no Relevance element.
void addRelevance(pugi::xml_node record, Product const& product)
{
    auto const engine = std::ranges::find(s_engineNames, product.poweredBy, &EngineName::name);
    if (engine == s_engineNames.end()) {
        return;
    }
    // By number: a host's name is only understood once that host's own record has been read.
    auto application = record.append_child("Relevance").append_child("Application");
    application.append_attribute("halvexContent") = "true";
    application.text() = engine->id;
}

// The members appear in the order of the product list, not in that of bundle.members. A UPID
// listed twice still gives one element, and one without a product in the list gives none.
void addMembers(pugi::xml_node record, Product const& bundle, std::vector<Product> const& products)
{
    auto members = record.append_child("Members");
    for (auto const& product : products) {
        if (std::ranges::count(bundle.members, product.upid) != 0) {
            addText(members, "Member", product.snpid);
        }
    }
}

void addRecord(pugi::xml_node root, Product const& product, std::vector<Product> const& products)
{
    auto record = root.append_child("Product");
    record.append_attribute("version") = recordVersion;
    addText(record, "UPID", toString(product.upid));
    addText(record, "Name", product.name);
    addText(record, "Type", typeName(product.kind));
    addText(record, "Company", product.company);
    addText(record, "Website", product.website);
    addText(record, "SNPID", product.snpid);
    addText(record, "RegKey", product.regKey);
    addText(record, "BinName", product.binName);
    addEngine(record, product);
    addRelevance(record, product);
    if (product.kind == ProductKind::Bundle) {
        addMembers(record, product, products);
    }
}

} // namespace

std::string toProductInformationXml(std::vector<Product> const& products)
{
    pugi::xml_document document;
    auto root = document.append_child("ProductHints");
    root.append_attribute("spec") = "1.0.16";
    for (auto const& product : products) {
        addRecord(root, product, products);
    }
    std::ostringstream text;
    // The document has no declaration node, so pugixml writes its default XML declaration first.
    // Each level is indented by two spaces.
    document.save(text, "  ");
    return text.str();
}

} // namespace standins::catalogue
