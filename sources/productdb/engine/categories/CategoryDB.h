#pragma once

#include "productdb/common/Error.h"
#include "productdb/common/NameTable.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/cache/SQLiteDatabase.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace QV::FY3 {

/// Reads the legacy categories database: one table of categories, and one table of items (products) per device type.
/// An item may be stored under its plain name and under any number of scrambled ones. For one thread at a time.
class CategoryDB final : public SupportsLogging
{
public:
    /// The name of each device type's table, which is also its name in category files.
    static constexpr auto s_collDeviceTypeTables = std::to_array<PA::tNamedValue<PA::eDeviceType>>({
        {"Projects", PA::eDeviceTypeProjects},
        {"Groups", PA::eDeviceTypeGroups},
        {"Instruments", PA::eDeviceTypeInstruments},
        {"FX", PA::eDeviceTypeFX},
        {"Sounds", PA::eDeviceTypeSounds},
        {"Samples", PA::eDeviceTypeSamples},
        {"Loops", PA::eDeviceTypeLoops},
        {"Oneshots", PA::eDeviceTypeOneshots},
    });

    /// A file that is missing, incomplete or inconsistent stays closed.
    explicit CategoryDB(GP::FileName const& file);

    [[nodiscard]] bool isOpen() const { return m_database.isOpen(); }

    // Each list is sorted and free of repetitions, and items go by their plain names.
    [[nodiscard]] PA::eError getCategories(PA::eDeviceType type, std::vector<std::string>& categories);
    [[nodiscard]] PA::eError getCategories(std::string const& item, PA::eDeviceType type,
                                           std::vector<std::string>& categories);
    [[nodiscard]] PA::eError getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items);

private:
    bool checkDatabase();
    bool haveEqualCounts(std::string const& first, std::string const& second);
    void initializeDecryptionCache();
    void replaceEncryptedItems(std::vector<std::string>& items) const;

    SQLiteDatabase m_database;
    std::map<std::string, std::string> m_plainNames;
    std::multimap<std::string, std::string> m_storedForms;
};

} // namespace QV::FY3
