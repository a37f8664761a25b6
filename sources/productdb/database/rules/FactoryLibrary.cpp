#include "productdb/database/rules/FactoryLibrary.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/conditions/XML.h"
#include "productdb/database/conditions/XMLValues.h"

namespace QV::FY3 {
namespace {

constexpr char kNameNode[] = "Name";
constexpr char kDirectoryNode[] = "Directory";
constexpr char kModeAttribute[] = "mode";
constexpr char kRegistryMode[] = "registry";

bool readShortForm(pugi::xml_node const& node, FactoryLibraryItem& item)
{
    item.name = node.child_value();
    GP::StringUtil::trimWhitespace(item.name);
    return !item.name.empty();
}

} // namespace

bool FactoryLibraryItem::operator<<(pugi::xml_node const& node)
{
    longForm = true;
    if (!(window << node)) {
        return false;
    }

    std::string_view upidText;
    XML::get().readNode(node, "UPID", upidText);
    upid = parseUPID(upidText);
    if (isNull(upid)) {
        upid = qv::commons::randomUPID();
    }

    name = node.child_value(kNameNode);
    directory = node.child_value(kDirectoryNode);
    mode =
        attributeEquals(node.child(kDirectoryNode), kModeAttribute, kRegistryMode) ? eModeRegistry : eModeSubdirectory;
    if (name.empty() || (mode == eModeRegistry && directory.empty())) {
        return false;
    }

    for (auto const& child : node.children(ProductRelevance::nodeName)) {
        relevance << child;
    }
    return true;
}

void FactoryLibraryItem::operator>>(QV::XML::OutArchive& archive) const
{
    if (!longForm) {
        name >> archive;
        return;
    }

    writeValue(archive, kNameNode, name);
    bool const written = writeChild(archive, kDirectoryNode, [&] {
        directory >> archive;
        archive.getNode().addAttribute(kModeAttribute, mode == eModeRegistry ? kRegistryMode : "subdir");
    });
    if (written) {
        relevance >> archive;
    }
}

FactoryLibraryItem const& FactoryLibrary::getFactoryLibraryItem(qv::commons::VersionNumber const& version) const
{
    static FactoryLibraryItem const aFactoryLibraryItem;
    auto const* entry = findForVersion(m_items, version);
    return entry ? entry->second : aFactoryLibraryItem;
}

bool FactoryLibrary::operator<<(pugi::xml_node const& node)
{
    VersionSpecifier window;
    if (!(window << node)) {
        return false;
    }

    FactoryLibraryItem item;
    if (!(node.child(kNameNode) ? item << node : readShortForm(node, item))) {
        return false;
    }
    m_items.insert_or_assign(window, std::move(item));
    return true;
}

void FactoryLibrary::operator>>(QV::XML::OutArchive& archive) const
{
    for (auto const& entry : m_items) {
        writeChild(archive, nodeName, [&] {
            entry.first >> archive.getNode();
            entry.second >> archive;
        });
    }
}

} // namespace QV::FY3
