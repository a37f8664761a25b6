#include "productdb/database/info/ProductInfoDB.h"

#include "platform/Root.h"
#include "productdb/common/ProductInformationFile.h"
#include "tests/productdb/database/ParsedElement.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/enginelog/EngineLog.h"
#include "tests/support/products/Installations.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace QV::FY3 {
namespace {

using namespace qv::test;
using GP::FileName;
using PA::SNPID;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
namespace fs = boost::filesystem;

std::vector<std::string> filesIn(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

/// Each record's UPID, name and registry key.
std::vector<std::string> productsIn(ProductInfoDB const& products)
{
    std::vector<std::string> described;
    for (auto const* info : products.getKnownProductsByName()) {
        described.push_back(fmt::format("{} {} {}", toString(info->getUPID()), info->getName(), info->getRegKey()));
    }
    return described;
}

class ProductInfoDBTest : public testing::Test
{
protected:
    bool readText(std::string const& xml)
    {
        return db.readProductInfo(FileName(writeFile(root / "info.xml", xml)), ProductInfoDB::eReadModeFull);
    }

    bool read(std::vector<TestProduct> const& products) { return readText(productHints(products)); }

    bool readContainer(std::vector<TestProduct> const& products, std::string const& productVersion = "1.2.3")
    {
        record = nullptr;
        auto const file = writeContainer(root / "Library.qvcnt", productHints(products), productVersion);
        return db.readProductInfoMonolith(FileName(file), &record, version, true);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (auto const* info : db.getKnownProductsByName()) {
            result.push_back(info->getName());
        }
        return result;
    }

    RootWithTemporaryFolder root;
    ProductInfoDB db;
    ProductInfo const* record = nullptr;
    qv::commons::VersionNumber version;
};

TEST_F(ProductInfoDBTest, ReplacesARecordInPlaceOnlyWithAStrictlyNewerOne)
{
    read({content(1, "Zither").withAttributes("version='3'"), content(2, "Marimba")});
    auto const* stored = db.getKnownProduct(testUPID(1));

    read({content(1, "Alphorn").withAttributes("version='5'").with("<SNPID>009</SNPID>"),
          content(1, "Equal").withAttributes("version='5'"), content(1, "Older").withAttributes("version='4'")});

    EXPECT_THAT(names(), ElementsAre("Alphorn", "Marimba"));
    EXPECT_EQ(db.getKnownProduct(SNPID(9)), stored);
    EXPECT_EQ(db.getKnownProductByRegKey("Alphorn"), stored);
    EXPECT_EQ(db.getKnownProduct(SNPID(1)), nullptr);
    EXPECT_EQ(db.getKnownProductByName("Zither"), nullptr);

    read({content(3, "Zither")});
    EXPECT_NE(db.getKnownProduct(testUPID(3)), nullptr) << "the old registry key is free again";
}

TEST_F(ProductInfoDBTest, AnswersASharedSNPIDWithTheLowestUPID)
{
    read({content(3, "A").with("<SNPID>00f</SNPID>"), content(2, "B").with("<SNPID>00100f</SNPID>")});
    EXPECT_EQ(db.getKnownProduct(SNPID(15))->getName(), "B");
}

TEST_F(ProductInfoDBTest, ResolvesMissingUPIDsThroughTheRegistryKey)
{
    read({content(1, "Drums").withoutUPID()});
    auto const* drums = db.getKnownProductByRegKey("Drums");
    ASSERT_NE(drums, nullptr);
    EXPECT_TRUE(drums->isUPIDGenerated());
    EXPECT_EQ(db.getKnownProduct(drums->getUPID()), drums);

    read({content(1, "Drums II").withRegKey("Drums").withoutUPID().withAttributes("version='1'"), content(7, "Drums"),
          content(8, "Intruder").withRegKey("Drums")});

    EXPECT_THAT(names(), ElementsAre("Drums II"));
    EXPECT_EQ(db.getKnownProduct(testUPID(7)), drums);
    EXPECT_FALSE(drums->isUPIDGenerated());
}

TEST_F(ProductInfoDBTest, RefusesANewerInfoThatWouldTakeTheRegistryKeyOfAnotherProduct)
{
    read({content(1, "A"), content(2, "B"), content(3, "C").withoutUPID(),
          content(1, "A2").withRegKey("B").withAttributes("version='1'"),
          content(1, "A3").withRegKey("C").withAttributes("version='2'")});
    EXPECT_THAT(names(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(db.getKnownProductByRegKey("A"), db.getKnownProduct(testUPID(1)));

    FileName const rewritten(root / "Rewritten.xml");
    ASSERT_TRUE(db.writeProductInfoFile(rewritten, nullptr, {}, true));
    ProductInfoDB second;
    ASSERT_TRUE(second.readProductInfo(rewritten, ProductInfoDB::eReadModeFull));
    EXPECT_THAT(second.getKnownProductsByName(), testing::SizeIs(3));
}

TEST_F(ProductInfoDBTest, ReadsEveryTextAsItWillBeWrittenSoThatARewriteKeepsEveryProduct)
{
    // Each damaged product holds what XML cannot, without which its registry key is that of another product.
    struct Case
    {
        TestProduct damaged;
        std::string key;
        std::string asWritten;
    };
    for (auto const& [damaged, key, asWritten] : {
             Case{content(1, "X\xff"), "X", "X X"},
             Case{content(1, "\xc3X\x1f"), "X", "X X"},
             Case{content(1, "X\xef\xbf\xbf"), "X", "X X"},
             Case{content(1, "A").withRegKey("K\x01"), "K", "A K"},
         }) {
        SCOPED_TRACE(testing::PrintToString(damaged.regKey));
        ProductInfoDB first;
        auto const file = writeFile(root / "info.xml", productHints({damaged, content(2, "Other").withRegKey(key)}));
        ASSERT_TRUE(first.readProductInfo(FileName(file), ProductInfoDB::eReadModeFull));
        EXPECT_THAT(productsIn(first), ElementsAre(toString(damaged.upid) + " " + asWritten));

        FileName const rewritten(root / "Rewritten.xml");
        ASSERT_TRUE(first.writeProductInfoFile(rewritten, nullptr, {}, true));
        ProductInfoDB second;
        ASSERT_TRUE(second.readProductInfo(rewritten, ProductInfoDB::eReadModeFull));
        EXPECT_EQ(productsIn(second), productsIn(first));
    }
}

TEST_F(ProductInfoDBTest, WritesTextsOfWhiteSpaceAloneSoThatTheyReadBack)
{
    read({content(1, " "), content(2, "\t\n"), content(3, "CR").with("<Name>&#13;</Name>").withRegKey({})});
    ASSERT_THAT(names(), ElementsAre("\t\n", "\r", " "));

    FileName const rewritten(root / "Rewritten.xml");
    ASSERT_TRUE(db.writeProductInfoFile(rewritten, nullptr, {}, true));
    ProductInfoDB second;
    ASSERT_TRUE(second.readProductInfo(rewritten, ProductInfoDB::eReadModeFull));
    EXPECT_EQ(productsIn(second), productsIn(db));
}

TEST_F(ProductInfoDBTest, SkipsAndReleasesUnusableRecordsButKeepsTheirNeighbours)
{
    EXPECT_TRUE(read({
        content(1, "Exact").withAttributes("minFYVersion='0.11.16' maxFYVersion='0.11.16'"),
        content(2, "Too new").withAttributes("minFYVersion='0.11.17'"),
        content(3, "Too old").withAttributes("maxFYVersion='0.11.15'"),
        content(4, "Tampered").withAttributes("hash='00'"),
        plugin(5, "Unreadable").asHost(0),
        content(6, "Conflict").withRegKey("Exact"),
        content(7, "Last"),
    }));
    EXPECT_THAT(names(), ElementsAre("Exact", "Last"));
    EXPECT_EQ(db.getNumAllocatedRecords(), 2U);
}

TEST_F(ProductInfoDBTest, RejectsBadFilesAndKeepsWhatItHas)
{
    read({content(1, "Kept")});
    auto const sound = productHints({content(2, "New")});
    std::string deep;
    for (int level = 0; level < 100'000; ++level) {
        deep += "<ProductHints>";
    }

    for (auto const& text : {std::string(), std::string("\xff\xfe\x01"), sound.substr(0, sound.size() - 5), deep,
                             std::string("<ProductHints/>"), "<Other>" + content(2, "New").xml() + "</Other>"}) {
        EXPECT_FALSE(readText(text)) << text.substr(0, 40);
    }
    EXPECT_FALSE(db.readProductInfo(FileName(writeFile(root / "info.txt", sound)), ProductInfoDB::eReadModeFull));
    EXPECT_THAT(names(), ElementsAre("Kept"));
}

TEST_F(ProductInfoDBTest, KeepsEveryRecordOfACatalogueLargerThanAPoolBlock)
{
    constexpr unsigned int count = 700;
    std::vector<TestProduct> products;
    for (unsigned int number = 1; number <= count; ++number) {
        products.push_back(content(number, std::to_string(number)));
    }
    read(products);

    for (auto const& described : products) {
        ASSERT_EQ(db.getKnownProduct(described.upid)->getName(), described.name);
    }
}

TEST_F(ProductInfoDBTest, TheClientsHintFileHidesTheSharedFolder)
{
    writeProductHints({content(1, "Shared")}, sharedInfoFolder() / "Other.xml");
    writeProductHints({content(2, "Client")}, clientInfoFolder() / "Portavo.xml");

    db.loadProductInfoDB({});
    db.loadProductInfoDB({});
    EXPECT_TRUE(db.hintFileRead());
    EXPECT_THAT(names(), ElementsAre("Client"));
}

TEST_F(ProductInfoDBTest, ABrokenHintFileNeverCountsAsRead)
{
    writeFile(clientInfoFolder() / "Portavo.xml", "<ProductHints><Prod");
    db.loadProductInfoDB({});
    writeProductHints({content(1, "Shared")}, sharedInfoFolder() / "Other.xml");
    db.loadProductInfoDB({});

    EXPECT_FALSE(db.hintFileRead());
    EXPECT_THAT(names(), ElementsAre("Shared"));
}

TEST_F(ProductInfoDBTest, AHintFileThatIsNoRegularFileOrTooLargeIsLoggedAndSkipped)
{
    for (auto const& inTheWay : filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        RootWithTemporaryFolder const here;
        auto const hints = sharedInfoFolder() / "Portavo.xml";
        fs::create_directories(hints.parent_path());
        inTheWay.make(hints, kMaximumProductInformationFileSize);
        writeProductHints({content(1, "Shared")}, sharedInfoFolder() / "Other.xml");

        if (!returnsInTime([] { ProductInfoDB().loadProductInfoDB({}); })) {
            ADD_FAILURE() << "The product information was not loaded";
            continue;
        }
        ProductInfoDB products;
        EXPECT_TRUE(products.loadProductInfoDB({}));
        EXPECT_FALSE(products.hintFileRead());
        EXPECT_THAT(productsIn(products), ElementsAre(testing::HasSubstr(" Shared ")));
    }
}

TEST_F(ProductInfoDBTest, SaysWhyAHintFileTooLargeIsNotRead)
{
    EngineLog const log(eLogError);
    auto const hints = sharedInfoFolder() / "Portavo.xml";
    writeProductHints({content(1, "Large")}, hints);
    fs::resize_file(hints, kMaximumProductInformationFileSize + 1);

    EXPECT_FALSE(db.readProductInfo(FileName(hints), ProductInfoDB::eReadModeFull));
    EXPECT_THAT(names(), IsEmpty());
    EXPECT_THAT(log.messages(),
                Contains("ERROR: Product info file " + hints.string() + " not read: it is larger than 67108864 bytes"));
}

TEST_F(ProductInfoDBTest, UpdateModeRereadsAFileOnlyWhenItsTimeChangedHoweverLittle)
{
    auto const file = writeProductHints({content(1, "First")}).string();
    auto const time = std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(file));
    std::filesystem::last_write_time(file, time);
    db.loadProductInfoDB({});

    writeProductHints({content(2, "Second")});
    std::filesystem::last_write_time(file, time);
    db.loadProductInfoDB({});
    EXPECT_THAT(names(), ElementsAre("First"));

    std::filesystem::last_write_time(file, time + std::chrono::milliseconds(1));
    db.loadProductInfoDB({});
    EXPECT_THAT(names(), ElementsAre("First", "Second"));
}

TEST_F(ProductInfoDBTest, LearnsTheFirstProductOfAContainerForLaterRuns)
{
    EngineLog const log(eLogError);
    ASSERT_TRUE(readContainer({content(1, "Drums").relevantFor(2), content(2, "Second")}));
    EXPECT_EQ(record, db.getKnownProduct(testUPID(1)));
    EXPECT_EQ(version, "1.2.3"_v);
    EXPECT_THAT(log.messages(), Contains("ERROR: More than one valid product info node in monolith file!"));

    ProductInfoDB later;
    later.loadProductInfoDB({});
    ASSERT_THAT(later.getKnownProductsByName(), testing::SizeIs(1));
    EXPECT_EQ(later.getKnownProduct(testUPID(1))->createChecksum(), record->createChecksum());
    EXPECT_THAT(filesIn(qv::platform::standardFolder(qv::platform::StandardFolder::UserDesktop)), IsEmpty());
}

TEST_F(ProductInfoDBTest, ReadsAContainerWhoseInformationIsUTF16)
{
    std::string wide = "\xff\xfe";
    for (char const character : "<ProductHints>" + content(1, "Drums").xml() + "</ProductHints>") {
        wide += {character, '\0'};
    }

    auto const file = writeContainer(root / "Wide.qvcnt", wide, "1.0");
    ASSERT_TRUE(db.readProductInfoMonolith(FileName(file), &record, version, false));
    EXPECT_EQ(record->getName(), "Drums");
}

TEST_F(ProductInfoDBTest, WritesAFileForNewsOnlyAndAlwaysIntoTheSharedFolder)
{
    for (auto const* infoVersion : {"version='1'", "version='1'", "version='2'", "version='3'"}) {
        readContainer({content(1, "X 1.5").withAttributes(infoVersion)});
    }
    readContainer({content(2, "../a:b").withRegKey("Key")});

    EXPECT_THAT(filesIn(sharedInfoFolder()),
                UnorderedElementsAre("X 1.5.xml", "X 1.5 1.xml", "X 1.5 2.xml", "_._a_b.xml"));
    EXPECT_EQ(record->getName(), "../a:b");
}

TEST_F(ProductInfoDBTest, RefusesContainersThatAreDamagedOrNotContent)
{
    version = "9"_v;
    for (auto const& file : {writeFile(root / "Junk.qvcnt", "junk"), writeContainer(root / "Cut.qvcnt", "<Prod", "1"),
                             root / "Missing.qvcnt"}) {
        EXPECT_FALSE(db.readProductInfoMonolith(FileName(file), &record, version, true)) << file;
    }
    EXPECT_EQ(version, "9"_v);

    EXPECT_FALSE(readContainer({application(1, "App")}));
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(db.getNumAllocatedRecords(), 0U);
}

TEST_F(ProductInfoDBTest, HandsOutButDoesNotStoreAContainersRecordWhoseKeyIsTaken)
{
    read({content(1, "Owner")});
    ASSERT_TRUE(readContainer({content(2, "Guest").withRegKey("Owner")}));
    EXPECT_EQ(record->getName(), "Guest");
    EXPECT_THAT(names(), ElementsAre("Owner"));
}

TEST_F(ProductInfoDBTest, WritesContainersThatItReadsButNoneThatOverflows)
{
    read({content(1, "Drums"), content(2, "Huge").with("<Vendor>" + std::string(512000, 'x') + "</Vendor>")});
    FileName const container(root / "Out.qvcnt");
    EXPECT_FALSE(db.writeProductInfoFile(container, nullptr, "2.0", false));
    EXPECT_FALSE(exists(root / "Out.qvcnt"));

    ASSERT_TRUE(db.writeProductInfoFile(container, db.getKnownProduct(testUPID(1)), "2.0", false));
    ProductInfoDB other;
    ASSERT_TRUE(other.readProductInfoMonolith(container, &record, version, false));
    EXPECT_EQ(record->getUPID(), testUPID(1));
    EXPECT_EQ(version, "2.0"_v);
    EXPECT_FALSE(exists(sharedInfoFolder()));
}

TEST_F(ProductInfoDBTest, RecognisesLegacyLibrariesByTheirFileNames)
{
    read({content(1, "Abc").withRegKey("ByName"), content(2, "ByKey").withRegKey("Abc"), content(1867, "Old")});

    for (auto const& [file, owner] : std::initializer_list<std::pair<char const*, char const*>>{
             {"Abc_info.wqx", "ByKey"},
             {"ByKey_info.wqx", "ByKey"},
             {"Legacy60.wqs", "Old"},
             {"_info.wqx", ""},
             {"Abc.wqx", ""},
             {"None_info.wqx", ""},
             {"Legacy60.WQS", ""},
             {"Legacy59.wqs", ""},
         }) {
        EXPECT_EQ(db.getProductInfoForPreT5Lib(FileName(root / file), record) ? record->getName() : "", owner) << file;
    }
}

TEST_F(ProductInfoDBTest, FindsAHostByFamilyVersionOrElseItsNewestRecord)
{
    auto const host = [](unsigned int number, unsigned int familyVersion) {
        return plugin(number, std::to_string(number))
            .asHost(2)
            .with(fmt::format("<ProductFamily><Name>T</Name><Version>{}</Version></ProductFamily>", familyVersion));
    };
    read({host(1, 2), host(2, 3), host(3, 3)});
    EXPECT_EQ(db.getKnownAuthApp(2, 2)->getName(), "1");
    EXPECT_EQ(db.getKnownAuthApp(2, 0)->getName(), "2");
    EXPECT_EQ(db.getKnownAuthApp(2, 4), nullptr);
    EXPECT_EQ(db.getKnownAuthApp(1, 0), nullptr);

    read({host(4, 0)});
    EXPECT_EQ(db.getKnownAuthApp(2, 0)->getName(), "4");
}

} // namespace
} // namespace QV::FY3
