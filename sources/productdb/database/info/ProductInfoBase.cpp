#include "productdb/database/info/ProductInfoBase.h"

#include "libs/qvlibs/gp/text/Base64.h"
#include "productdb/common/NameTable.h"
#include "productdb/database/conditions/XML.h"
#include "productdb/database/conditions/XMLValues.h"

#include <algorithm>
#include <stdexcept>

namespace QV::FY3 {
namespace {

constexpr PA::NameTable<ProductInfoBase::eScanMode, 2> collScanModes{{
    {"user", ProductInfoBase::eScanModeUser},
    {"system", ProductInfoBase::eScanModeSystem},
}};

constexpr std::int32_t kLowestFlavourValue = -100000;
constexpr std::size_t kSNPIDTextLength = 3;

} // namespace

bool ProductInfoBase::tProductFamily::operator>>(pugi::xml_node const& node)
{
    auto const nameNode = node.child("Name");
    if (!nameNode) {
        return false;
    }
    name = nameNode.child_value();

    auto const number = parseUnsigned(node.child_value("Version"));
    version = number.value_or(version);
    return number.has_value();
}

void ProductInfoBase::tProductFamily::operator>>(QV::XML::OutArchive& archive) const
{
    if (name.empty()) {
        return;
    }
    writeValue(archive, "Name", name);
    writeValue(archive, "Version", version);
}

ProductInfoBase::tProductFamily const& ProductInfoBase::tImageRef::getReference() const
{
    static tProductFamily const none;
    auto const* family = std::get_if<tProductFamily>(&source);
    return kind == eKindFamily && family ? *family : none;
}

bool ProductInfoBase::tImageRef::operator>>(pugi::xml_node const& node)
{
    *this = {};
    if (auto const family = node.child("ProductFamily")) {
        kind = eKindFamily;
        source.emplace<tProductFamily>() >> family;
    } else if (auto const encoded = node.child("Data")) {
        try {
            data = GP::base64ToBinary(encoded.child_value());
            kind = eKindEmbedded;
        } catch (std::logic_error const&) {
            // A damaged picture must not cost the product its record.
        }
    } else {
        kind = eKindFile;
        source = node.child_value();
    }
    return true;
}

void ProductInfoBase::tImageRef::operator>>(QV::XML::OutArchive& archive) const
{
    switch (kind) {
    case eKindNone:
        break;
    case eKindFile:
        std::get<std::string>(source) >> archive;
        break;
    case eKindEmbedded:
        writeValue(archive, "Data", GP::binaryToBase64(data));
        break;
    case eKindFamily:
        writeValue(archive, "ProductFamily", getReference());
        break;
    }
}

ProductInfoBase::eScanMode ProductInfoBase::translateScanMode(std::string_view text)
{
    return PA::findValueIgnoringCase(collScanModes, text).value_or(eScanModeNone);
}

PA::SNPID const& ProductInfoBase::getSNPID() const
{
    static constexpr PA::SNPID none;
    return m_snpids.empty() ? none : *m_snpids.begin();
}

std::string ProductInfoBase::getPIDString() const
{
    std::string text;
    for (auto const snpid : m_snpids) {
        text += snpid.toString();
    }
    return text;
}

std::int32_t ProductInfoBase::getMaxFlavourValue() const
{
    auto highest = kLowestFlavourValue;
    for (auto const snpid : m_snpids) {
        highest = std::max(highest, getFlavourValue(snpid));
    }
    return highest;
}

bool ProductInfoBase::operator<<(pugi::xml_node const& node)
{
    return read(node);
}

void ProductInfoBase::operator>>(QV::XML::OutArchive& archive) const
{
    write(archive);
}

void ProductInfoBase::reset()
{
    m_factoryLibrary = {};
    m_supersession = {};
    m_name.clear();
    m_shopLink.clear();
    m_value = 0;
    m_scanMode = eScanModeNone;
    m_snpids.clear();
    m_bundleMembers.clear();
    m_binaryNames = Property<std::string>(s_binaryNameNode);
    m_logo = {};
    m_opaqueTag.clear();
}

bool ProductInfoBase::read(pugi::xml_node const& node)
{
    auto const& xml = XML::get();
    if (!xml.readNode(node, "Name", m_name)) {
        return false;
    }

    xml.readNode(node, "ShopLink", m_shopLink);
    xml.readNode(node, "Value", m_value);
    if (std::string_view mode; xml.readNode(node, "ScanMode", mode)) {
        m_scanMode = translateScanMode(mode);
    }
    readSNPIDs(node);
    m_binaryNames << node;
    xml.readNode(node, "Logo", m_logo);
    readBundleMembersImpl(node, m_bundleMembers);
    return true;
}

void ProductInfoBase::readSNPIDs(pugi::xml_node const& node)
{
    std::string_view text;
    XML::get().readNode(node, "SNPID", text);
    for (; text.size() >= kSNPIDTextLength; text.remove_prefix(kSNPIDTextLength)) {
        m_snpids.insert(PA::SNPID::createFromString(std::string(text.substr(0, kSNPIDTextLength))));
    }
}

void ProductInfoBase::readBundleMembersImpl(pugi::xml_node const& node, std::set<BundleMember>& members) const
{
    auto const declarations = node.child("Members");
    for (auto const& member : declarations.children("Member")) {
        std::string const text = member.child_value();
        members.insert({PA::SNPID::createFromString(text), text});
    }
    for (auto const& bundle : declarations.children("Bundle")) {
        if (!bundle.child("SNPID")) {
            notify(eNotifyError, m_name + " - no SNPID in bundle declaration");
        }
    }
}

void ProductInfoBase::readRules(pugi::xml_node const& parent, FactoryLibrary& rules)
{
    for (auto const& node : parent.children(FactoryLibrary::nodeName)) {
        rules << node;
    }
}

void ProductInfoBase::readRules(pugi::xml_node const& parent, Supersession& rules)
{
    for (auto const& node : parent.children(Supersession::nodeName)) {
        rules << node;
    }
}

void ProductInfoBase::write(QV::XML::OutArchive& archive) const
{
    writeNonEmpty(archive, "ShopLink", m_shopLink);
    writeNonEmpty(archive, "SNPID", getPIDString());
    m_binaryNames >> archive;
    writeImage(archive, "Logo", m_logo);
    m_factoryLibrary >> archive;
    m_supersession >> archive;
}

void ProductInfoBase::writeImage(QV::XML::OutArchive& archive, std::string_view name, tImageRef const& image)
{
    if (image.kind != tImageRef::eKindNone) {
        writeValue(archive, name, image);
    }
}

void ProductInfoBase::reportWarning(std::string const& message) const
{
    log(message, eLogWarning);
    notify(eNotifyWarning, message);
}

void ProductInfoBase::reportError(std::string const& message) const
{
    log(message, eLogError);
    notify(eNotifyError, message);
}

} // namespace QV::FY3
