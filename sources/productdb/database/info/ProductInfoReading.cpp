/*
 * Fills a ProductInfo from its XML node. operator<< resets the record, takes the attributes, lets
 * read() do its part and then runs serialize(), whose steps build on one another: the type and
 * names from readIdentity steer the registry key, the host ID and the branch taken in readByType.
 * For content, relevance and visibility are derived one from the other, depending on which the
 * file gives. AuthAppIDManager is shared between records: IDs given in a file are registered
 * there.
 */
#include "productdb/database/info/ProductInfo.h"

#include "productdb/database/conditions/XML.h"
#include "productdb/database/conditions/XMLValues.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <stdexcept>

namespace QV::FY3 {
namespace {

// Inclusive: readAuthAppID accepts this value and refuses 2147483649.
constexpr std::uint32_t kHighestAuthAppID = 2'147'483'648;

/// Empty when there is no such element.
std::string readText(pugi::xml_node const& parent, char const* name)
{
    std::string text;
    XML::get().readNode(parent, name, text);
    return text;
}

bool isEffect(pugi::xml_node const& node)
{
    return attributeEquals(node, "fx", "true");
}

} // namespace

bool ProductInfo::operator<<(pugi::xml_node const& node)
{
    log("ProductInfo::<<", eLogStep);
    // Records come from a pool and may have held another product, so this has to precede the first
    // assignment.
    reset();

    // as_uint() gives 0 for a missing attribute, and writeIdentity leaves a 0 out again.
    m_fields.infoVersion = node.attribute("version").as_uint();
    if (auto const hash = node.attribute("hash")) {
        m_fields.checksum = hash.value();
    } else {
        log("No checksum found in product info", eLogWarning);
    }

    // read() goes first because serialize() relies on m_name and m_bundleMembers, which it does
    // not fill itself.
    return read(node) && serialize(node);
}

bool ProductInfo::serialize(pugi::xml_node const& node)
{
    readIdentity(node);
    readPresentation(node);
    readRegKey(node);
    if (!m_bundleMembers.empty()) {
        XML::get().readNode(node, "BundleValue", m_value);
    }
    readFlavours(node);
    readProductSpecific(node);
    // Needs the flavours, so it must follow readFlavours.
    addFlavourSNPIDs();
    readRules(node, m_supersession);
    return readByType(node);
}

void ProductInfo::readIdentity(pugi::xml_node const& node)
{
    m_fields.upid = parseUPID(readText(node, "UPID"));
    // The flag marks an ID that did not come from the file; writeIdentity then leaves the ID out.
    m_fields.upidGenerated = isNull(m_fields.upid);
    if (m_fields.upidGenerated) {
        log("Invalid or no UPID found in product info", eLogError);
    }

    m_fields.type = PA::translateProductType(readText(node, "Type"));
    // A type that translates to unknown becomes a bundle if members were declared; without members
    // it stays unknown.
    if (m_fields.type == PA::eProductTypeUnknown && !m_bundleMembers.empty()) {
        log("Detected bundle member declaration for product of undefined type", eLogDetail);
        m_fields.type = PA::eProductTypeBundle;
    }

    m_fields.internalName = m_name;
    XML::get().readNode(node, "InternalName", m_fields.internalName);
    if (!m_fields.checksum.empty()) {
        m_fields.ps = readText(node, "PS");
    }
}

void ProductInfo::readPresentation(pugi::xml_node const& node)
{
    auto const& xml = XML::get();
    xml.readNode(node, "ProductFamily", m_fields.family);
    xml.readNode(node, "Company", m_fields.company);
    xml.readNode(node, "Vendor", m_fields.vendor);
    xml.readNode(node, "Icon", m_fields.icon);
    xml.readNode(node, "Header", m_fields.header);
}

void ProductInfo::readRegKey(pugi::xml_node const& node)
{
    m_fields.regKey << node;
    // A product called "Piano" without a key gets "Piano" as its key. A driver stays unresolved,
    // and operator>> then writes no key.
    if (!m_fields.regKey.isResolved() && m_fields.type != PA::eProductTypeDriver) {
        logFormatted(eLogWarning, "No RegKey given for product {}", m_name);
        m_fields.regKey.setResolvedValue(m_name);
    }
}

void ProductInfo::readFlavours(pugi::xml_node const& node)
{
    for (auto const& child : node.children("Flavour")) {
        if (ProductFlavour flavour(this); flavour << child) {
            m_fields.flavours.push_back(flavour);
        }
    }
}

void ProductInfo::readProductSpecific(pugi::xml_node const& node)
{
    for (auto const& entry : node.child("ProductSpecific").children()) {
        if (entry.type() != pugi::node_element) {
            continue;
        }

        // No type attribute means String. An element of a type other than String or Number is
        // skipped, and of two with the same name the later wins.
        std::string_view const type = entry.attribute("type").as_string("String");
        if (type == "String") {
            m_fields.specificValues[entry.name()] = entry.child_value();
        } else if (type == "Number") {
            auto const number = parseSigned(entry.child_value());
            if (!number) {
                log("Cannot parse integer tag to number!", eLogWarning);
            }
            // An unreadable number is still stored, as 0, so the name is present in the map.
            m_fields.specificValues[entry.name()] = number.value_or(0);
        } else {
            log("Invalid type attribute in product specific tag!", eLogWarning);
        }
    }
}

void ProductInfo::addFlavourSNPIDs()
{
    // insert() tells whether the ID was new. With parent IDs 1 and 2 and a flavour holding 2 and
    // 3, only 3 is added and reported; a second flavour with 3 then passes silently.
    for (auto const& flavour : m_fields.flavours) {
        for (auto const snpid : flavour.getSNPIDs()) {
            if (m_snpids.insert(snpid).second) {
                reportError(fmt::format("{} - Sanity check failed: Flavour PID not in parent PID list: {}", m_name,
                                        snpid.value()));
            }
        }
    }
}

// Can fail only through readExecutable. An unknown type is handled as content after the warning,
// and an application reads its host mode and then everything a plug-in does.
bool ProductInfo::readByType(pugi::xml_node const& node)
{
    switch (m_fields.type) {
    case PA::eProductTypeUnknown:
        reportWarning(m_name + "- no <Type> tag in product info.");
        [[fallthrough]];
    case PA::eProductTypeContent:
        readContent(node);
        break;
    case PA::eProductTypeApplication:
        m_fields.hostMode = translateHostMode(readText(node, "HostMode"));
        [[fallthrough]];
    case PA::eProductTypePlugin:
        return readExecutable(node);
    case PA::eProductTypeBundle:
        if (m_bundleMembers.empty()) {
            reportWarning(m_name + "- no bundle members defined for bundle product");
        }
        break;
    case PA::eProductTypeUtility:
    case PA::eProductTypeDriver:
        break;
    }
    return true;
}

void ProductInfo::readContent(pugi::xml_node const& node)
{
    m_fields.website = readText(node, "Website");
    for (auto const& child : node.children(ProductRelevance::nodeName)) {
        m_fields.relevance << child;
    }
    if (auto const child = node.child(WQSEnabled::nodeName)) {
        m_fields.wqsEnabled << child;
    }

    // Relevance elements win: visibility and powering host are then computed from them, and the
    // older elements are not read.
    if (!m_fields.relevance.empty()) {
        deriveVisibilityFromRelevance();
        return;
    }

    // Older files say the same with a powering host and visibility flags.
    m_fields.poweredBy = readPoweredBy(node);
    m_fields.visibility << node;
    deriveRelevanceFromVisibility();
}

std::uint32_t ProductInfo::readPoweredBy(pugi::xml_node const& node)
{
    if (!node.child("PoweredBy")) {
        return eAuthAppNone;
    }

    // empty() tests the node handle, so it is true for a missing Engine element and false for one
    // without content.
    bool const namesEngine = !node.child("Engine").empty();
    if (namesEngine) {
        m_fields.engineVersion = parseVersion(readText(node, "Version"));
    }
    return AuthAppIDManager::get().translateAuthAppID(readText(node, namesEngine ? "Engine" : "PoweredBy"));
}

void ProductInfo::deriveVisibilityFromRelevance()
{
    auto const& hosts = m_fields.relevance.getRelevances({});
    unsigned int flags = 0;
    for (auto const& host : hosts) {
        // If several hosts carry halvexContent, the last one becomes the powering host; if none
        // does, the first host in the list is taken below.
        if (host.halvexContent) {
            flags |= eVisibleInPoweringHost;
            m_fields.poweredBy = host.authAppID;
        }
        if (host.authAppID == eAuthAppSivort) {
            flags |= eVisibleInSivort;
        }
        if (host.authAppID == eAuthAppHost10) {
            flags |= eVisibleInHost10;
        }
    }

    auto const& window = m_fields.relevance.getVersionSpecifier({});
    m_fields.visibility.addPropertyDefinition(
        TargetInfo(PA::eTargetStandalone, window.getMinVersion(), window.getMaxVersion()), flags);
    if (m_fields.poweredBy == eAuthAppNone && !hosts.empty()) {
        m_fields.poweredBy = hosts.front().authAppID;
    }
}

// Each definition passes on its version window and gives two relevances if both flags are set.
// poweredBy must already be set, since it is copied into the first of them.
void ProductInfo::deriveRelevanceFromVisibility()
{
    for (auto const& [condition, flags] : m_fields.visibility.getDefinitions()) {
        VersionSpecifier const window(condition.getMinVersion(), condition.getMaxVersion());
        if ((flags & eVisibleInPoweringHost) != 0) {
            m_fields.relevance.addRelevance(window, {.authAppID = m_fields.poweredBy, .halvexContent = true});
        }
        if ((flags & eVisibleInSivort) != 0) {
            m_fields.relevance.addRelevance(window, {.authAppID = eAuthAppSivort});
        }
    }
}

// A missing binary name or file extension is only reported; an invalid AuthAppID is what makes the
// record fail.
bool ProductInfo::readExecutable(pugi::xml_node const& node)
{
    if (m_binaryNames.getDefinitions().empty()) {
        reportError("No binary name defined for application " + m_name);
    }
    if (!readAuthAppID(node)) {
        return false;
    }

    if (m_fields.authAppID != eAuthAppNone) {
        m_fields.fileExtension = readText(node, "FileExtension");
        if (m_fields.fileExtension.empty()) {
            reportWarning(m_name + " - no file extension specified for application");
        }
    }
    readPluginIDs(node);
    readVST3IDs(node);
    readRules(node, m_factoryLibrary);
    return true;
}

bool ProductInfo::readAuthAppID(pugi::xml_node const& node)
{
    auto& hosts = AuthAppIDManager::get();
    auto const& family = m_fields.family.name.empty() ? m_fields.internalName : m_fields.family.name;
    // Without the element the ID is looked up by family name, or by internal name if there is no
    // family. A given ID is checked and then registered under that same key.
    if (!XML::get().readNode(node, "AuthAppID", m_fields.authAppID)) {
        m_fields.authAppID = hosts.translateAuthAppID(family);
        return true;
    }

    if (m_fields.authAppID == eAuthAppNone || m_fields.authAppID > kHighestAuthAppID) {
        reportError(m_name + " - invalid AuthAppID specified for application");
        return false;
    }
    hosts.addAuthAppID(m_fields.authAppID, family);
    return true;
}

void ProductInfo::readPluginIDs(pugi::xml_node const& node)
{
    for (auto const& child : node.children("PluginID")) {
        // try_emplace keeps the first ID per fx flag: of two elements without fx holding 5 and 7,
        // 5 stays.
        if (unsigned int id = 0; Property<unsigned int>::translateProperty(child.child_value(), id)) {
            m_fields.pluginIDs.try_emplace(isEffect(child), id);
        }
    }
}

void ProductInfo::readVST3IDs(pugi::xml_node const& node)
{
    for (auto const& child : node.children("VST3ID")) {
        // Caught per element, so one malformed ID does not stop the others. toUuid runs before the
        // insertion, so a failure leaves no entry behind.
        try {
            m_fields.vst3IDs.try_emplace(isEffect(child), qv::commons::toUuid(child.child_value()));
        } catch (std::invalid_argument const& error) {
            logFormatted(eLogWarning, "Invalid VST3ID format detected: {}", error.what());
        }
    }
}

} // namespace QV::FY3
