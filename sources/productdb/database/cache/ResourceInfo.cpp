/*
 * Compares resources and converts them to and from their XML description. An object that reads a
 * document must already hold the vendor, name and type it expects: reading checks these against
 * the document and takes over only the version.
 */
#include "productdb/database/cache/ResourceInfo.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "libs/qvlibs/qvxml/Document.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/conditions/XML.h"

#include <optional>
#include <utility>

namespace QV::FY3 {

using FileResourceUtilities::lowerCased;

namespace {

constexpr char kRootElement[] = "resource";
constexpr char kVersionAttribute[] = "version";
constexpr char kVendorElement[] = "vendor";
constexpr char kNameElement[] = "name";
constexpr char kTypeElement[] = "type";

/// The lower-cased text of the last child of this name that applies to this machine.
std::optional<std::string> readLowerCased(QV::XML::Node const& parent, char const* name)
{
    std::optional<std::string> text;
    // Each applicable child overwrites the one before it. No such child gives `nullopt`, which
    // differs from the empty text of an empty element.
    for (auto child = parent.getFirstChild(name); !child.isNull(); child = child.getNextSibling(name)) {
        if (XML::get().isNodeFeasible(child)) {
            text = lowerCased(child.getContent());
        }
    }
    return text;
}

} // namespace

ResourceInfo::ResourceInfo(std::string vendorName, std::string resourceName, std::string typeName,
                           std::string const& versionText)
    : version(parseVersion(versionText))
    , vendor(std::move(vendorName))
    , name(std::move(resourceName))
    , type(std::move(typeName))
{
}

bool ResourceInfo::operator>(ResourceInfo const& other) const
{
    // The names are compared exactly here, letter case included, whereas reading a document
    // ignores case.
    return version > other.version && vendor == other.vendor && name == other.name && type == other.type;
}

bool ResourceInfo::operator>>(QV::XML::Document& document) const
{
    QV::XML::Node root;
    // The chain stops at the first step that fails, which can leave the document partly built. An
    // empty vendor gets no element, and the reader accepts that as a match.
    return document.create(kRootElement) && document.getRoot(root)
           && root.addAttribute(kVersionAttribute, getVersionText())
           && (vendor.empty() || root.addChild(kVendorElement).setContent(vendor))
           && root.addChild(kNameElement).setContent(name) && root.addChild(kTypeElement).setContent(type);
}

bool ResourceInfo::operator<<(QV::XML::Document& document)
{
    QV::XML::Node root;
    std::string versionText;
    if (!document.getRoot(root) || root.getName() != kRootElement
        || !root.getAttribute(kVersionAttribute, versionText)) {
        return false;
    }
    // Assigned before the names are compared, so the version changes even if the result is then
    // false.
    version = parseVersion(versionText);

    auto expectedType = lowerCased(type);
    GP::StringUtil::trimWhitespace(expectedType, false, false);
    auto const readVendor = readLowerCased(root, kVendorElement).value_or("");

    // A vendor missing on either side matches any other. Name and type are stricter: a missing
    // element is `nullopt`, which equals no string, not even an empty one.
    return (readVendor.empty() || vendor.empty() || readVendor == lowerCased(vendor))
           && readLowerCased(root, kNameElement) == lowerCased(name)
           && readLowerCased(root, kTypeElement) == expectedType;
}

std::string ResourceInfo::getVersionText() const
{
    return toFullString(version);
}

} // namespace QV::FY3
