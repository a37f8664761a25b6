/*
 * Checks how categories are gathered from two sources, a legacy SQLite database and JSON files
 * below dist_database, and how they are then looked up by device type, category or item. The first
 * query that finds the legacy database reads both sources, and later queries use what was read
 * then. Each test therefore has to prepare its files before it asks. Rows and files with flaws are
 * added on purpose, to show which of them cost one entry and which cost everything.
 */
#include "productdb/engine/categories/Categories.h"

#include "tests/productdb/engine/resources/ResourceFixture.h"
#include "tests/support/Files.h"

#include <fmt/core.h>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace testing;
using Texts = std::vector<std::string>;

class CategoryCalls : public ResourceFixture
{
protected:
    // Setting the manager reads nothing yet, so tests can still create files afterwards.
    CategoryCalls() { categories.setResourceManager(manager); }

    SQLiteDatabase createLegacyDatabase() const
    {
        // Makes the function repeatable: each call starts from an intact database, whatever an
        // earlier caller did to it.
        remove(legacyFile);
        auto database = createDatabase(legacyFile);
        database.query("BEGIN");
        database.query("CREATE TABLE Categories (CategoryID INTEGER, CategoryName TEXT)");
        // A doubled quote is SQL for a single one, so the third name reads Rock 'n' Roll.
        database.query("INSERT INTO Categories VALUES (1, 'Keys'), (2, 'Bass'), (3, 'Rock ''n'' Roll')");
        // All eight tables have to exist. If one is missing, the whole database is rejected.
        for (auto const* table :
             {"Projects", "Groups", "Instruments", "FX", "Sounds", "Samples", "Loops", "Oneshots"}) {
            database.query(fmt::format("CREATE TABLE [{}] (Item TEXT, CategoryID INTEGER, seqidx INTEGER)", table));
        }
        database.query("INSERT INTO Instruments VALUES ('Piano', 1, 0)");
        EXPECT_TRUE(database.query("COMMIT"));
        // Still open, so that a test can add rows or do damage before the categories are read.
        return database;
    }

    void addCategoryFile(Path const& file, std::string const& vendor, std::string const& product,
                         std::string const& entries) const
    {
        // Doubled braces print as single ones. The entries go in unquoted, so a caller can pass
        // any JSON, even broken JSON.
        qv::test::writeFile(
            globalBase / "dist_database" / file,
            fmt::format(R"({{"Vendor":"{}","Product":"{}","CategoryDB":{}}})", vendor, product, entries));
    }

    Path legacyFile = globalBase / "database/pal/categories.db";
    Categories categories;
    Texts list;
};

TEST_F(CategoryCalls, FailUntilThereIsAManagerAndALegacyDatabaseThenReadOnce)
{
    EXPECT_EQ(Categories().getCategories(eDeviceTypeFX, list), ERROR_NOT_INITIALIZED);
    // This failure is not remembered: once the database exists, the same object answers.
    EXPECT_EQ(categories.getCategories(eDeviceTypeFX, list), ERROR_OPERATION_FAILED);

    createLegacyDatabase();
    EXPECT_EQ(categories.getCategories(eDeviceTypeInstruments, list), ERROR_NO_ERROR);
    EXPECT_THAT(list, ElementsAre("Keys"));

    addCategoryFile("late/categories.json", "Acme", "Late", R"([{"FileType":"FX","Categories":["Delay"]}])");
    // The file came after the first successful read, and setting the same manager again does not
    // trigger another.
    categories.setResourceManager(manager);
    EXPECT_EQ(categories.getCategories(eDeviceTypeFX, list), ERROR_NO_ERROR);
    // Without any entry the list of categories is empty and the call succeeds, while the list of
    // items reports ERROR_DOES_NOT_EXIST.
    EXPECT_THAT(list, IsEmpty());
    EXPECT_EQ(categories.getItemsForDeviceType(eDeviceTypeFX, list, false), ERROR_DOES_NOT_EXIST);
    EXPECT_EQ(categories.getItemsForDeviceType(eDeviceType{8}, list, false), ERROR_INVALID_ARGUMENT);
}

TEST_F(CategoryCalls, ALegacyItemHasTheCategoriesOfAllItsStoredForms)
{
    auto legacy = createLegacyDatabase();
    // An item name may be stored plainly or scrambled with its seqidx. Here Piano gets two more
    // forms, with 4 and 9, beside the plain row with 0. All three have to be read as one item with
    // categories 1, 2 and 3. The name with the apostrophe is bound as a parameter and needs no
    // doubling.
    ASSERT_TRUE(legacy.query("INSERT INTO Instruments VALUES (?, 2, 4), (?, 3, 9), (?, 3, 0)",
                             {scrambled("Piano", 4), scrambled("Piano", 9), "Hal's Organ"}));
    ASSERT_TRUE(legacy.query("INSERT INTO Loops VALUES ('Beats', 2, 0)"));

    EXPECT_EQ(categories.getItemsForDeviceType(eDeviceTypeInstruments, list, true), ERROR_NO_ERROR);
    EXPECT_THAT(list, ElementsAre("|Velmora|Hal's Organ", "|Velmora|Piano"));
    // Item names are matched without regard to case.
    EXPECT_EQ(categories.getCategories("PIANO", eDeviceTypeInstruments, list), ERROR_NO_ERROR);
    EXPECT_THAT(list, UnorderedElementsAre("Keys", "Bass", "Rock 'n' Roll"));
    EXPECT_EQ(categories.getItemsForCategory("Rock 'n' Roll", eDeviceTypeInstruments, list, false), ERROR_NO_ERROR);
    EXPECT_THAT(list, UnorderedElementsAre("Hal's Organ", "Piano"));
    // The quotes belong to the name looked for. If they were taken as SQL, the condition would
    // match every row.
    EXPECT_EQ(categories.getItemsForCategory("' OR '1'='1", eDeviceTypeInstruments, list, false), ERROR_DOES_NOT_EXIST);
    // The Beats row is in the legacy database, but is not offered as a loop.
    EXPECT_EQ(categories.getItemsForDeviceType(eDeviceTypeLoops, list, false), ERROR_DOES_NOT_EXIST);
}

TEST_F(CategoryCalls, CategoryFilesAddWhatIsWellFormedInThem)
{
    createLegacyDatabase();
    auto const* const drums = R"([{"FileType":"LOOPS","Categories":["Drums"]}])";
    addCategoryFile("acme/kit/categories.json", "Acme", "Kit", drums);
    // Same vendor and product as the file before. The number, the entry without categories and the
    // category 1 are skipped one by one, and "Drums" still counts.
    addCategoryFile("acme/kit 2/categories.json", "Acme", "Kit",
                    R"([7, {"FileType":"Loops"}, {"FileType":"Loops","Categories":[1,"Drums"]}])");
    // None of these three adds anything: the file name has a capital letter, the entries are an
    // object instead of an array, and the last is no valid JSON. The good files are read
    // regardless.
    addCategoryFile("misnamed/Categories.json", "Acme", "Misnamed", drums);
    addCategoryFile("mistyped/categories.json", "Acme", "Mistyped", "{}");
    addCategoryFile("broken/categories.json", "Acme", "Broken", "[");

    EXPECT_EQ(categories.getItemsForDeviceType(eDeviceTypeLoops, list, false), ERROR_NO_ERROR);
    EXPECT_THAT(list, ElementsAre("Kit"));
    EXPECT_EQ(categories.getItemsForCategory("Drums", eDeviceTypeLoops, list, true), ERROR_NO_ERROR);
    // Each file contributes its own entry here, so Kit appears twice, while the list by device
    // type above names it once.
    EXPECT_THAT(list, ElementsAre("|Acme|Kit", "|Acme|Kit"));
    // Category names are case-sensitive, unlike the file type, which was accepted as "LOOPS".
    EXPECT_EQ(categories.getItemsForCategory("drums", eDeviceTypeLoops, list, true), ERROR_DOES_NOT_EXIST);
    EXPECT_EQ(categories.getCategories("Kit", eDeviceTypeLoops, list), ERROR_DOES_NOT_EXIST);
}

TEST_F(CategoryCalls, AnUnsoundLegacyDatabaseLeavesEverySourceUnread)
{
    addCategoryFile("kit/categories.json", "Acme", "Kit", R"([{"FileType":"Instruments","Categories":["Drums"]}])");
    // A missing table, a category ID used twice, and an item in category 9 where only 1 to 3
    // exist.
    for (auto const* damage : {"DROP TABLE Oneshots", "INSERT INTO Categories VALUES (1, 'Twice')",
                               "INSERT INTO FX VALUES ('Echo', 9, 0)"}) {
        SCOPED_TRACE(damage);
        ASSERT_TRUE(createLegacyDatabase().query(damage));
        // A new object for each damage, because one that has read its sources does not read them
        // again.
        Categories fresh;
        fresh.setResourceManager(manager);

        // Unlike a missing database, an unsound one is no error to the caller. Piano and the
        // well-formed category file are both lost with it.
        EXPECT_EQ(fresh.getCategories(eDeviceTypeInstruments, list), ERROR_NO_ERROR);
        EXPECT_THAT(list, IsEmpty());
    }
}

} // namespace
} // namespace QV::FY3
