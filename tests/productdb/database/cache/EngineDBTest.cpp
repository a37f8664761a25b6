#include "productdb/database/cache/EngineDB.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

#include <list>

namespace QV::FY3 {
namespace {

using namespace testing;
using qv::commons::toVersionNumber;

constexpr auto kProduct = qv::commons::toUPID("00000000-0000-0000-0000-0000000000aa");

TEST(SQLiteDatabase, ReadsRowsOnlyIntoContainersOfTheirShape)
{
    SQLiteDatabase database;
    EXPECT_FALSE(database.query("SELECT 1"));
    ASSERT_TRUE(database.openInMemory());
    ASSERT_TRUE(database.query("CREATE TABLE t (a TEXT, b INT)"));
    ASSERT_TRUE(database.query("INSERT INTO t VALUES (?, 1), (NULL, 2)", {"it's"}));

    std::vector<std::tuple<std::string, int>> pairs{{"stale", 0}};
    EXPECT_TRUE(database.query("SELECT a, b FROM t", pairs));
    EXPECT_THAT(pairs, ElementsAre(FieldsAre("it's", 1), FieldsAre("", 2)));

    std::list<std::string> texts{"untouched"};
    EXPECT_FALSE(database.query("SELECT a, b FROM t", texts));
    EXPECT_FALSE(database.query("SELECT a FROM missing", texts));
    EXPECT_FALSE(database.query("SELECT a FROM t WHERE a = ?", texts));
    EXPECT_THAT(texts, ElementsAre("untouched"));

    int number = -1;
    EXPECT_FALSE(database.query("SELECT b FROM t", number));
    EXPECT_EQ(number, -1);
    EXPECT_TRUE(database.query("SELECT b FROM t WHERE a = ?", number, {"it's"}));
    EXPECT_EQ(number, 1);
}

TEST(SQLiteDatabase, GivesBackATextWholeThatHoldsANul)
{
    SQLiteDatabase database;
    ASSERT_TRUE(database.openInMemory());
    ASSERT_TRUE(database.query("CREATE TABLE t (a TEXT)"));
    std::string const text("k\0Roll", 6);
    ASSERT_TRUE(database.query("INSERT INTO t VALUES (?)", {text}));

    std::vector<std::string> texts;
    EXPECT_TRUE(database.query("SELECT a FROM t", texts));
    EXPECT_THAT(texts, ElementsAre(text));
    int found = 0;
    EXPECT_TRUE(database.query("SELECT COUNT(*) FROM t WHERE a = ?", found, {texts.front()}));
    EXPECT_EQ(found, 1);
}

TEST(SQLiteDatabase, KeepsItsConnectionWhenAskedToOpenAMissingFile)
{
    qv::test::TemporaryRoot const root;
    SQLiteDatabase database;
    ASSERT_TRUE(database.openInMemory());

    EXPECT_FALSE(database.open(GP::FileName(root / "missing.db"), SQLiteDatabase::eReadOnly));
    EXPECT_TRUE(database.query("SELECT 1"));
}

TEST(EngineDB, KeepsTheLastVersionOfAProductAcrossRuns)
{
    qv::test::TemporaryRoot const root;
    GP::FileName const file(root / "pal.db");
    qv::commons::VersionNumber version;
    {
        EngineDB database(file);
        EXPECT_FALSE(database.productExists(kProduct));
        EXPECT_EQ(database.getProductVersion(kProduct, version), PA::ERROR_PRODUCT_NOT_FOUND);
        EXPECT_EQ(database.addOrUpdateProduct(kProduct, toVersionNumber("1.0")), PA::ERROR_NO_ERROR);
        EXPECT_EQ(database.addOrUpdateProduct(kProduct, toVersionNumber("1.2")), PA::ERROR_NO_ERROR);
    }

    EXPECT_EQ(EngineDB(file).getProductVersion(kProduct, version), PA::ERROR_NO_ERROR);
    EXPECT_EQ(version, toVersionNumber("1.2"));
    std::vector<std::string> rows;
    ASSERT_TRUE(
        SQLiteDatabase(file, SQLiteDatabase::eReadOnly).query("SELECT upid || ' ' || version FROM inst_state", rows));
    EXPECT_THAT(rows, ElementsAre("00000000-0000-0000-0000-0000000000aa 1.2.0.0"));
}

TEST(EngineDB, AResourceIsUpToDateUpToItsRecordedVersionWhateverItsName)
{
    qv::test::TemporaryRoot const root;
    EngineDB database(GP::FileName(root / "pal.db"));
    EXPECT_EQ(database.addOrUpdateResource({"", "Piano", "", "1.0"}), PA::ERROR_INVALID_ARGUMENT);

    for (auto const* name : {"Piano", R"(12" Mix)", "level_1", R"(x" or "1"="1)"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(database.resourceExists({"", name, "image"}));
        EXPECT_EQ(database.addOrUpdateResource({"", name, "image", "1.2"}), PA::ERROR_NO_ERROR);

        EXPECT_TRUE(database.isResourceUpToDate({"", name, "image", "1.1.9.9"}));
        EXPECT_TRUE(database.isResourceUpToDate({"", name, "image", "1.2.0.0"}));
        EXPECT_FALSE(database.isResourceUpToDate({"", name, "image", "1.3"}));
        EXPECT_FALSE(database.isResourceUpToDate({"Acme", name, "image", "1.2"}));
        EXPECT_FALSE(database.isResourceUpToDate({"", name, "type", "1.2"}));
    }

    EXPECT_EQ(database.clearResources(), PA::ERROR_NO_ERROR);
    EXPECT_FALSE(database.resourceExists({"", "Piano", "image"}));
}

TEST(EngineDB, ReportsEveryWriteAsFailedWithoutItsFile)
{
    qv::test::TemporaryRoot const root;
    for (auto const& file : {GP::FileName(root / "missing/pal.db"), GP::FileName()}) {
        EngineDB database(file);
        EXPECT_EQ(database.addOrUpdateProduct(kProduct, {1}), PA::ERROR_DATABASE_QUERY);
        EXPECT_EQ(database.clearResources(), PA::ERROR_DATABASE_QUERY);
        EXPECT_FALSE(database.productExists(kProduct));
    }
}

} // namespace
} // namespace QV::FY3
