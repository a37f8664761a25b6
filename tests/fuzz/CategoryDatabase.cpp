// A product's category database, an SQLite file that ships in the product's folder. One that is damaged stays closed;
// one that opens gives sorted lists without repetitions.

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/engine/categories/CategoryDB.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <algorithm>

using namespace QV;

namespace {

void checkList(PA::eError error, std::vector<std::string> const& list)
{
    if (error == PA::ERROR_NO_ERROR) {
        FUZZ_CHECK(std::ranges::is_sorted(list));
        FUZZ_CHECK(std::ranges::adjacent_find(list) == list.end());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    FY3::CategoryDB categories(GP::FileName(qv::test::writeFile(root / "categories.db", qv::fuzz::asText(data, size))));
    if (!categories.isOpen()) {
        return 0;
    }
    for (auto const& [name, type] : FY3::CategoryDB::s_collDeviceTypeTables) {
        std::vector<std::string> list;
        checkList(categories.getCategories(type, list), list);
        std::vector<std::string> items;
        checkList(categories.getItemsForDeviceType(type, items), items);
        for (auto const& item : items) {
            checkList(categories.getCategories(item, type, list), list);
        }
    }
    return 0;
}
