#include "productdb/database/info/ProductInfo.h"

#include "libs/qvlibs/gp/text/Hash.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/conditions/XMLValues.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

constexpr std::string_view kChecksumSuffix = "\x01\x02\x03\x04\x05";

std::string itemText(Property<std::string>::tDefinition const& regKey)
{
    return regKey.value + std::to_string(regKey.condition.getPlatform());
}

std::string itemText(AppRelevance const& host)
{
    return fmt::format("{}{:d}{}{}", host.authAppID, host.halvexContent,
                       toFullString(host.hostVersions.getMinVersion()),
                       toFullString(host.hostVersions.getMaxVersion()));
}

std::string itemText(ProductFlavour const& flavour)
{
    auto text = std::to_string(flavour.getValue());
    for (auto const snpid : flavour.getSNPIDs()) {
        GP::StringUtil::appendHex(text, snpid.value(), 0);
    }
    return text + flavour.getOpaqueTag();
}

/// Sorted, so that the order in the file does not matter.
template <typename Item>
std::string section(std::vector<Item> const& items)
{
    std::vector<std::string> texts;
    for (auto const& item : items) {
        texts.push_back(itemText(item));
    }
    std::ranges::sort(texts);

    std::string joined;
    for (auto const& text : texts) {
        joined += text;
    }
    return joined;
}

} // namespace

std::string ProductInfo::createChecksum() const
{
    auto text =
        std::to_string(m_fields.infoVersion) + toString(m_fields.upid) + m_opaqueTag + getPIDString() + getRegKey();
    text += section(m_fields.regKey.getDefinitions());
    text += section(m_fields.relevance.getRelevances({}));
    text += section(m_fields.flavours);
    text += kChecksumSuffix;
    return GP::HASH::getHash(text, GP::HASH::eHashSHA1);
}

bool ProductInfo::verifyChecksum() const
{
    if (m_fields.checksum.empty() || m_fields.checksum == createChecksum()) {
        return true;
    }
    logFormatted(eLogError, "Invalid checksum for {}", m_fields.internalName);
    return false;
}

} // namespace QV::FY3
