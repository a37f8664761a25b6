/*
 * Writes a ProductInfo as attributes and children of the archive's current node, in the form that
 * ProductInfo::operator<< reads. operator>> calls the helpers in a fixed order and lets write()
 * add its part in between. Many empty or default values are left out, since the reader arrives at
 * the same state without them.
 */
#include "productdb/database/info/ProductInfo.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/conditions/XMLValues.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

std::string capitalised(std::string name)
{
    GP::StringUtil::toUpperRange(name, 0, 1);
    return name;
}

void writePluginID(QV::XML::OutArchive& archive, std::string_view name, bool fx, std::string const& id)
{
    // Inside the callback the archive stands on the new child, so the attribute and the text go
    // there. Only effects are marked.
    writeChild(archive, name, [&] {
        if (fx) {
            archive.getNode().addAttribute("fx", "true");
        }
        id >> archive;
    });
}

} // namespace

void ProductInfo::operator>>(QV::XML::OutArchive& archive) const
{
    writeIdentity(archive);
    writeHostIDs(archive);
    writeRelevance(archive);

    writeNonEmpty(archive, "Company", m_fields.company);
    writeNonEmpty(archive, "Vendor", m_fields.vendor);
    writeNonEmpty(archive, "Website", m_fields.website);
    if (m_value != 0) {
        writeValue(archive, "Value", m_value);
    }
    write(archive);

    writeNonEmpty(archive, "HostMode", capitalised(hostModeName(m_fields.hostMode)));
    // Unresolved for a driver that was read without a key.
    if (m_fields.regKey.isResolved()) {
        m_fields.regKey >> archive;
    }
    writeNonEmpty(archive, "FileExtension", m_fields.fileExtension);
    writeImage(archive, "Icon", m_fields.icon);
    writeImage(archive, "Header", m_fields.header);
    writeProductSpecific(archive);
    for (auto const& flavour : m_fields.flavours) {
        writeValue(archive, "Flavour", flavour);
    }
}

void ProductInfo::writeIdentity(QV::XML::OutArchive& archive) const
{
    if (m_fields.infoVersion != 0) {
        archive.getNode().addAttribute("version", std::to_string(m_fields.infoVersion));
    }
    if (!m_fields.checksum.empty()) {
        archive.getNode().addAttribute("hash", m_fields.checksum);
    }

    writeNonEmpty(archive, "PS", m_fields.ps);
    // A generated ID must not be written, or the next reading would take it for one given in the
    // file.
    if (!isNull(m_fields.upid) && !m_fields.upidGenerated) {
        writeValue(archive, "UPID", toString(m_fields.upid));
    }
    writeValue(archive, "Name", m_name);
    if (m_fields.internalName != m_name) {
        writeNonEmpty(archive, "InternalName", m_fields.internalName);
    }
    if (m_fields.type != PA::eProductTypeUnknown) {
        writeValue(archive, "Type", capitalised(PA::translateProductType(m_fields.type)));
    }
    if (!m_fields.family.name.empty()) {
        writeValue(archive, "ProductFamily", m_fields.family);
    }
}

void ProductInfo::writeHostIDs(QV::XML::OutArchive& archive) const
{
    if (m_fields.authAppID != eAuthAppNone) {
        writeValue(archive, "AuthAppID", m_fields.authAppID);
    }
    for (auto const& [fx, id] : m_fields.pluginIDs) {
        // Decimal, whatever the source used: an ID read as 0x1F is written as 31, which reads as
        // the same number.
        writePluginID(archive, "PluginID", fx, std::to_string(id));
    }
    for (auto const& [fx, id] : m_fields.vst3IDs) {
        writePluginID(archive, "VST3ID", fx, toString(id));
    }
}

void ProductInfo::writeRelevance(QV::XML::OutArchive& archive) const
{
    writeValue(archive, WQSEnabled::nodeName, m_fields.wqsEnabled);

    // A relevance cannot name an unknown host, so the reader has to derive it from the visibility once more.
    if (!isVisibleInUnknownHost()) {
        m_fields.relevance >> archive;

        // For older readers, which know no relevance.
        if (auto const& hosts = m_fields.relevance.getRelevances({}); !hosts.empty()) {
            writeValue(archive, "PoweredBy", AuthAppIDManager::get().getFamilyKey(hosts.front().authAppID));
        }
    }
    m_fields.visibility >> archive;
}

// True if some definition asks for the powering host while none is known. Definitions that carry
// only other flags do not count.
bool ProductInfo::isVisibleInUnknownHost() const
{
    auto const needsHost = [](auto const& definition) { return (definition.value & eVisibleInPoweringHost) != 0; };
    return m_fields.poweredBy == eAuthAppNone && std::ranges::any_of(m_fields.visibility.getDefinitions(), needsHost);
}

void ProductInfo::writeProductSpecific(QV::XML::OutArchive& archive) const
{
    // An empty map opens no element. After a successful toChildInternal the endChild below has to
    // follow, or later values would land inside ProductSpecific.
    if (m_fields.specificValues.empty() || !archive.toChildInternal("ProductSpecific")) {
        return;
    }

    for (auto const& entry : m_fields.specificValues) {
        writeChild(archive, entry.first, [&] {
            // A string needs no type, as readProductSpecific assumes String.
            if (std::holds_alternative<int>(entry.second)) {
                archive.getNode().addAttribute("type", "Number");
            }
            std::visit([&](auto const& value) { value >> archive; }, entry.second);
        });
    }
    archive.endChild();
}

} // namespace QV::FY3
