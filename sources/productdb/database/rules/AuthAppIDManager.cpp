#include "productdb/database/rules/AuthAppIDManager.h"

#include "libs/commons/CatalogueConstants.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <array>

namespace QV::FY3 {
namespace {

constexpr unsigned int kLastConsecutiveID = 30;
constexpr std::array collFurtherIDs{32U, 1000U};

/// A blank and up to two characters, as in "Tessaro 6" or "Lumbra X2".
constexpr std::size_t kSuffixLength = 3;

} // namespace

AuthAppIDManager::AuthAppIDManager()
{
    for (auto const& [id, name] : qv::commons::s_engineNames) {
        addAuthAppID(static_cast<unsigned int>(id), name);
    }
    addAuthAppID(eAuthAppPortavo, "Portavo");
    addAuthAppID(eAuthAppThirdParty, "3rdparty");

    auto const addUnlessNamed = [this](unsigned int id) { addAuthAppID(id, "host" + std::to_string(id)); };
    for (unsigned int id = 1; id <= kLastConsecutiveID; ++id) {
        addUnlessNamed(id);
    }
    for (auto const id : collFurtherIDs) {
        addUnlessNamed(id);
    }
}

AuthAppIDManager& AuthAppIDManager::get()
{
    static AuthAppIDManager instance;
    return instance;
}

std::string AuthAppIDManager::convertProductFamilyStr(std::string_view family)
{
    if (family.size() >= kSuffixLength) {
        family = family.substr(0, family.find(' ', family.size() - kSuffixLength));
    }
    return boost::to_lower_copy(std::string(family));
}

unsigned int AuthAppIDManager::translateAuthAppID(std::string_view family) const
{
    if (family.empty()) {
        return eAuthAppNone;
    }
    auto const row = m_idsByKey.find(convertProductFamilyStr(family));
    return row != m_idsByKey.end() ? row->second : eAuthAppNone;
}

std::string AuthAppIDManager::getFamilyKey(unsigned int id) const
{
    auto const row = m_keysByID.find(id);
    return row != m_keysByID.end() ? row->second : std::string();
}

bool AuthAppIDManager::isBuiltIn(unsigned int id)
{
    static AuthAppIDManager const initialTable;
    return initialTable.m_keysByID.contains(id);
}

void AuthAppIDManager::addAuthAppID(unsigned int id, std::string_view family)
{
    auto const key = convertProductFamilyStr(family);
    if (family.empty() || m_idsByKey.contains(key) || m_keysByID.contains(id)) {
        return;
    }
    m_idsByKey.emplace(key, id);
    m_keysByID.emplace(id, key);
}

} // namespace QV::FY3
