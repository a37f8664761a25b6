#pragma once

#include "productdb/common/AuthAppID.h"

#include <map>
#include <string>
#include <string_view>

namespace QV::FY3 {

/// The process-wide table of host applications: product families and their ids, both unique. It grows as product
/// information is read and has no lock; the engine serialises its users.
class AuthAppIDManager final
{
public:
    [[nodiscard]] static AuthAppIDManager& get();

    /// The key of a family: lower case and without a short suffix, so "Tessaro 6" gives "tessaro".
    [[nodiscard]] static std::string convertProductFamilyStr(std::string_view family);

    /// 0 for a family that the table lacks.
    [[nodiscard]] unsigned int translateAuthAppID(std::string_view family) const;

    /// Empty for an id that the table lacks.
    [[nodiscard]] std::string getFamilyKey(unsigned int id) const;

    /// Whether every run knows the id from the start, and not only once its host's information has been read.
    [[nodiscard]] static bool isBuiltIn(unsigned int id);

    /// Does nothing when the family or the id is taken.
    void addAuthAppID(unsigned int id, std::string_view family);

private:
    AuthAppIDManager();

    std::map<std::string, unsigned int> m_idsByKey;
    std::map<unsigned int, std::string> m_keysByID;
};

} // namespace QV::FY3
