#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "productdb/engine/resources/ResourceTree.h"
#include "tests/productdb/engine/resources/ResourceFixture.h"
#include "tests/support/Files.h"
#include "tests/support/enginelog/EngineLog.h"

#include <fmt/core.h>

#include <future>
#include <map>

namespace QV::FY3 {
namespace {

using namespace testing;
using GP::FileName;
using qv::test::readFile;
using qv::test::writeFile;

std::string meta(std::string const& name, std::string const& type, std::string const& version)
{
    return fmt::format("<resource version='{}'><name>{}</name><type>{}</type></resource>", version, name, type);
}

class ResourceMerge : public ResourceFixture
{
protected:
    static std::vector<std::string> filesBelow(Path const& folder)
    {
        std::vector<std::string> files;
        boost::system::error_code missing;
        for (auto const& entry : boost::filesystem::recursive_directory_iterator(folder, missing)) {
            if (is_regular_file(entry)) {
                files.push_back(entry.path().lexically_relative(folder).string());
            }
        }
        return files;
    }

    static Path temporaryFolder()
    {
        FileName folder;
        EXPECT_TRUE(GP::FileManager::getTmpDir(folder));
        return folder.getPosixPath();
    }

    FileName writeContainer(std::string const& name, std::map<std::string, std::string> const& entries) const
    {
        create_directories(product);
        FileName const container(product / name);
        for (auto const& [entryName, content] : entries) {
            auto item = container;
            item.setSubPath("<" + entryName);
            GP::FileStream stream;
            EXPECT_TRUE(stream.open(item, GP::eAccessWrite) && stream.writeRaw(content.data(), content.size()));
        }
        return container;
    }

    void shipColor(std::string const& version, std::string const& tint) const
    {
        writeFile(shipped / "dist_database/Piano/piano.meta", meta("Piano", "dist_database", version));
        writeFile(shipped / "dist_database/Piano/color.json", R"({"tint":")" + tint + R"("})");
    }

    std::string color(std::string const& name) const
    {
        std::string value;
        auto const result = manager->getManagedResource("color", "Piano", name, value, true);
        return result == PA::ERROR_NO_ERROR ? value : toString(result);
    }

    bool scan() const { return manager->scan(FileName(product)); }

    Path product = root / "Piano Library";
    Path shipped = product / "PAResources";
};

TEST_F(ResourceMerge, CopiesShippedFoldersWithSanitisedNamesAndAMetaFileOfItsOwn)
{
    EXPECT_TRUE(scan());
    writeFile(shipped / "image/Piano/shipped.META", meta("piano", "image", "1.2"));
    writeFile(shipped / "image/Piano/Icon.PNG", "icon");
    writeFile(shipped / "image/Piano/Large Size/Logo.png", "logo");
    writeFile(shipped / "image/Acme/Drums/drums.meta", meta("Drums", "image", "3"));
    writeFile(shipped / "image/Unversioned/x.meta", meta("Unversioned", "image", "0.0"));
    writeFile(shipped / "image/Misnamed/x.meta", meta("Other", "image", "1.0"));
    writeFile(shipped / "image/Damaged/x.meta", "<resource");
    writeFile(shipped / "a:b/Piano/x.meta", meta("Piano", "a/b", "1.0"));

    ASSERT_TRUE(scan());

    EXPECT_THAT(filesBelow(globalBase), UnorderedElementsAre("image/piano/Icon.png", "image/piano/large size/Logo.png",
                                                             "image/piano/piano.meta", "image/acme/drums/drums.meta"));
    EXPECT_EQ(readFile(globalBase / "image/piano/Icon.png"), "icon");
    EXPECT_THAT(readFile(globalBase / "image/acme/drums/drums.meta"),
                ContainsRegex(R"(<resource version="3.0.0.0">\s*<vendor>Acme</vendor>\s*<name>Drums</name>\s*)"
                              R"(<type>image</type>\s*</resource>)"));
}

TEST_F(ResourceMerge, OnlyANewerVersionReplacesTheFolderAndTheCachedAnswers)
{
    auto database = createDatabase(globalBase / "_DatabaseResources/color/color.db");
    ASSERT_TRUE(database.query("CREATE TABLE color (Location, Name, Value, seqidx)"));
    ASSERT_TRUE(database.query("INSERT INTO color VALUES (?, ?, ?, 1)",
                               {scrambled("Piano", 5), scrambled("shade", 6), scrambled("dark", 7)}));
    shipColor("1.0", "red");
    auto const dropped = writeFile(shipped / "dist_database/Piano/dropped.json", "{}");
    ASSERT_TRUE(scan());
    EXPECT_EQ(color("tint"), "red");

    remove(dropped);
    shipColor("1.0", "green");
    ASSERT_TRUE(scan());
    EXPECT_EQ(color("tint"), "red");
    EXPECT_TRUE(exists(globalBase / "dist_database/piano/dropped.json"));

    shipColor("1.1", "blue");
    ASSERT_TRUE(scan());
    EXPECT_EQ(color("tint"), "blue");
    EXPECT_EQ(color("shade"), "dark");
    EXPECT_THAT(filesBelow(globalBase / "dist_database"), UnorderedElementsAre("piano/color.json", "piano/piano.meta"));
}

TEST_F(ResourceMerge, AFailedCopyKeepsTheOldFolderAndIsTriedAgain)
{
    shipColor("1.0", "red");
    ASSERT_TRUE(scan());
    shipColor("2.0", "blue");
    auto const obstacle = writeFile(globalBase / "dist_database/piano_2.0.0.0", "in the way of the staging folder");

    qv::test::EngineLog const log(eLogError);
    EXPECT_FALSE(scan());
    EXPECT_EQ(color("tint"), "red");
    EXPECT_THAT(log.messages(), ElementsAre("ERROR: ResourceManager::updateResources : ERROR - "
                                            "could not update resources for Piano(dist_database)"));

    remove(obstacle);
    EXPECT_TRUE(scan());
    EXPECT_EQ(color("tint"), "blue");
}

TEST_F(ResourceMerge, MergesTheResourcesPackedInContainers)
{
    writeContainer("Piano.QVCNT", {{".PAResources|image|Piano|piano.meta", meta("Piano", "image", "1.0")},
                                   {".paresources|image|Piano|icon.png", "icon"},
                                   {"Samples|c4.wav", "sound"}});
    writeFile(product / "Damaged.qvcnt", "no container");

    ASSERT_TRUE(scan());

    EXPECT_THAT(filesBelow(globalBase), UnorderedElementsAre("image/piano/icon.png", "image/piano/piano.meta"));
    EXPECT_EQ(readFile(globalBase / "image/piano/icon.png"), "icon");
    EXPECT_TRUE(is_empty(temporaryFolder()));
}

TEST_F(ResourceMerge, AContainersNameDoesNotChooseTheFolderThatIsRemoved)
{
    auto const bystander = writeFile(temporaryFolder() / "Piano/keep.txt", "keep");
    for (auto const* name : {"Piano.qvcnt", ".qvcnt", "...qvcnt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(manager->scanMonolith(writeContainer(name, {{".PAResources|image|readme.txt", "x"}})));
        EXPECT_TRUE(exists(bystander));
    }
}

TEST_F(ResourceMerge, AnEntryThatLeavesTheExtractionFolderFailsItsWholeContainer)
{
    int number = 0;
    for (auto const* entry : {".PAResources|..|..|evil", ".PAResources:..:..:evil", ".PAResources|.|evil",
                              ".PAResources|image|..", ".PAResources|image|"}) {
        SCOPED_TRACE(entry);
        auto const container =
            writeContainer(fmt::format("{}.qvcnt", ++number),
                           {{entry, "x"}, {".PAResources|image|Piano|piano.meta", meta("Piano", "image", "1.0")}});

        EXPECT_FALSE(manager->scanMonolith(container));
        EXPECT_THAT(filesBelow(root.path()), Not(Contains(EndsWith("evil"))));
        EXPECT_FALSE(exists(globalBase));
        EXPECT_TRUE(is_empty(temporaryFolder()));
    }
    EXPECT_FALSE(scan());
}

TEST_F(ResourceMerge, RemovingATreeFollowsNoLinks)
{
    auto const bystander = writeFile(root / "elsewhere/keep.txt", "keep");
    create_directories(root / "tree");
    create_directory_symlink(root / "elsewhere", root / "tree/inner");
    create_directory_symlink(root / "elsewhere", root / "link");

    EXPECT_TRUE(FileResourceUtilities::removeResourceTree(FileName(root / "tree")));
    EXPECT_TRUE(FileResourceUtilities::removeResourceTree(FileName(root / "link")));
    EXPECT_TRUE(exists(bystander));
    EXPECT_FALSE(exists(root / "tree"));
}

TEST_F(ResourceMerge, ALookupNeverSeesAFolderHalfReplaced)
{
    shipColor("1", "red");
    ASSERT_TRUE(scan());

    auto updates = std::async(std::launch::async, [&] {
        for (int version = 2; version <= 20; ++version) {
            shipColor(std::to_string(version), "red");
            EXPECT_TRUE(scan());
        }
    });
    do {
        ASSERT_EQ(color("tint"), "red");
    } while (updates.wait_for(std::chrono::microseconds(50)) != std::future_status::ready);
}

} // namespace
} // namespace QV::FY3
