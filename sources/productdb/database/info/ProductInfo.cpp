#include "productdb/database/info/ProductInfo.h"

#include "productdb/common/NameTable.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

constexpr PA::NameTable<ProductInfo::eHostMode, 3> collModes{{
    {"host", ProductInfo::eHostModeHost},
    {"engine", ProductInfo::eHostModeEngine},
    {"both", ProductInfo::eHostModeBoth},
}};

} // namespace

ProductInfo::ProductInfo(ProductInfo const& other)
    : ProductInfoBase(other)
    , m_fields(other.m_fields)
{
    adoptFlavours();
}

ProductInfo& ProductInfo::operator=(ProductInfo const& other)
{
    ProductInfoBase::operator=(other);
    m_fields = other.m_fields;
    adoptFlavours();
    return *this;
}

void ProductInfo::adoptFlavours()
{
    for (auto& flavour : m_fields.flavours) {
        flavour.setOwner(this);
    }
}

ProductInfo::eHostMode ProductInfo::translateHostMode(std::string_view text)
{
    return PA::findValueIgnoringCase(collModes, text).value_or(eHostModeNone);
}

std::string ProductInfo::hostModeName(eHostMode mode)
{
    return std::string(PA::findName(collModes, mode).value_or(""));
}

void ProductInfo::reset()
{
    ProductInfoBase::reset();
    m_fields = tFields();
}

void ProductInfo::createDummyInfo(PA::SNPID const& snpid, std::string const& name, std::string const& regKey)
{
    setUPID(qv::commons::randomUPID(), true);
    m_fields.dummy = true;
    m_fields.regKey.setResolvedValue(regKey);
    m_fields.type = PA::eProductTypeContent;
    m_name = name;
    m_fields.internalName = name;
    if (!snpid.isNull()) {
        m_snpids.insert(snpid);
    }
}

void ProductInfo::createDummyInfo(qv::commons::UPID const& upid, PA::SNPID const& snpid, std::string const& name,
                                  std::string const& regKey, qv::commons::UPID const& parent,
                                  tProductFamily const& /*parentFamily*/)
{
    createDummyInfo(snpid, name, regKey);
    setUPID(upid, false);
    m_fields.parentUPID = parent;
    m_fields.relevance.addRelevance({}, {.authAppID = eAuthAppSivort});
}

bool ProductInfo::isContentLike() const
{
    return getType() == PA::eProductTypeContent || getType() == PA::eProductTypeUnknown;
}

bool ProductInfo::isApplicationOrPlugin() const
{
    return getType() == PA::eProductTypeApplication || getType() == PA::eProductTypePlugin;
}

std::uint32_t ProductInfo::getPoweredBy() const
{
    return isContentLike() ? m_fields.poweredBy : eAuthAppNone;
}

ProductFlavour const* ProductInfo::findFlavour(PA::SNPID const& snpid) const
{
    auto const found =
        std::ranges::find_if(m_fields.flavours, [&](auto const& flavour) { return flavour.checkPID(snpid); });
    return found != m_fields.flavours.end() ? &*found : nullptr;
}

ProductInfoBase const* ProductInfo::getFlavour(PA::SNPID const& snpid) const
{
    if (auto const* flavour = findFlavour(snpid)) {
        return flavour;
    }
    return checkPID(snpid) ? this : nullptr;
}

std::int32_t ProductInfo::getFlavourValue(PA::SNPID const& snpid) const
{
    auto const* flavour = snpid.isNull() ? nullptr : findFlavour(snpid);
    return flavour ? flavour->getValue() : 0;
}

std::uint32_t ProductInfo::getPluginID(bool fx) const
{
    auto const found = m_fields.pluginIDs.find(fx);
    return found != m_fields.pluginIDs.end() ? found->second : 0;
}

std::optional<PA::VST3ID> ProductInfo::getVST3ID(bool fx) const
{
    auto const found = m_fields.vst3IDs.find(fx);
    if (found == m_fields.vst3IDs.end()) {
        return std::nullopt;
    }
    return found->second;
}

void ProductInfo::setUPID(qv::commons::UPID const& upid, bool generated)
{
    m_fields.upid = upid;
    m_fields.upidGenerated = generated;
}

void ProductInfo::setVisibility(unsigned int bits)
{
    m_fields.visibility.addPropertyDefinition(TargetInfo(), bits);
}

} // namespace QV::FY3
