#include "libs/qvlibs/gp/system/Registry2.h"
#include "tests/productdb/engine/resources/ResourceFixture.h"
#include "tests/support/Files.h"

#include <fmt/core.h>

namespace QV::FY3 {
namespace {

using qv::test::writeFile;

constexpr bool kExact = false;
constexpr bool kHierarchical = true;

class ResourceLookup : public ResourceFixture
{
protected:
    /// The value, or the name of the error.
    std::string find(std::string const& type, std::string const& location, std::string const& name, bool hierarchical)
    {
        std::string value;
        auto const result = manager->getManagedResource(type, location, name, value, hierarchical);
        return result == PA::ERROR_NO_ERROR ? value : toString(result);
    }

    static std::string addFile(Path const& file) { return GP::FileName(writeFile(file, "x")).getFull(); }

    void addRow(std::string const& type, std::string const& location, std::string const& name, std::string const& value,
                int index = 0)
    {
        auto database = createDatabase(globalBase / "_DatabaseResources" / type / (type + ".db"));
        database.query(fmt::format("CREATE TABLE {} (Location TEXT, Name TEXT, Value TEXT, seqidx INTEGER)", type));
        ASSERT_TRUE(
            database.query(fmt::format("INSERT INTO {} VALUES (?, ?, ?, {})", type, index), {location, name, value}));
    }
};

TEST_F(ResourceLookup, RefusesUnusableDescriptorsAndUnknownTypes)
{
    using Descriptor = PA::ResourceDescriptor;
    for (auto const& descriptor :
         {Descriptor{Descriptor::eStorageDatabase, ""}, Descriptor{Descriptor::eStorageFiles, "x"},
          Descriptor{Descriptor::eStorageType{3}, "x"}}) {
        EXPECT_EQ(manager->addResourceTypeFromDescriptor(descriptor), PA::ERROR_INVALID_ARGUMENT);
    }
    EXPECT_EQ(find("x", "a", "b", kExact), "ERROR_DOES_NOT_EXIST");
}

TEST_F(ResourceLookup, TriesFilesFromTheMostSpecificUserFolderToTheGlobalDefault)
{
    std::vector<std::string> files;
    for (auto const& base : {userBase, globalBase}) {
        for (auto const* file :
             {"a/b/icon.png", "a/b/icon.jpg", "a/default/icon.png", "a/icon.png", "default/icon.png"}) {
            files.push_back(addFile(base / "image" / file));
        }
        addFile(base / "image/icon.png");
    }

    // Removing each answer also shows that a cached file is not given once it is gone.
    for (auto const& file : files) {
        ASSERT_EQ(find("image", "A|B", "icon", kHierarchical), file);
        remove(GP::FileName(file).getFilesystemPath());
    }
    EXPECT_EQ(find("image", "A|B", "icon", kHierarchical), "ERROR_DOES_NOT_EXIST");
    EXPECT_EQ(find("image", "", "icon", kHierarchical), "ERROR_DOES_NOT_EXIST");
    EXPECT_EQ(find("image", "", "icon", kExact), "ERROR_DOES_NOT_EXIST");
}

TEST_F(ResourceLookup, AnExactFileLookupKeepsItsLevelsAndNeverFallsBack)
{
    auto const fallback = addFile(globalBase / "image/default/icon.png");
    auto const file = addFile(globalBase / "image/Acme/Vol.2/icon.png");

    EXPECT_EQ(find("image", "Acme|Vol.2", "icon", kHierarchical), fallback);
    EXPECT_EQ(find("image", "Acme|Vol.2", "icon", kExact), file);
    EXPECT_EQ(find("image", "|Acme|Vol.2", "icon", kExact), file);
    EXPECT_EQ(find("image", "|Velmora|Acme|Vol.2", "icon", kExact), file);
    EXPECT_EQ(find("image", "Velmora|Acme|Vol.2", "icon", kExact), "ERROR_DOES_NOT_EXIST");
    EXPECT_EQ(find("image", "Acme|..|default", "icon", kExact), "ERROR_DOES_NOT_EXIST");
}

TEST_F(ResourceLookup, FindsFilesInAnyLetterCase)
{
    addFile(globalBase / "image/piano/other.png");
    auto const file = addFile(globalBase / "Image/piano/MST_Artwork.png");

    EXPECT_EQ(find("image", "Piano", "mst_artwork", kExact), file);
}

TEST_F(ResourceLookup, AnEscapedSeparatorStaysInsideItsLevel)
{
    auto const file = addFile(globalBase / "image/ab_685d9b3124d3d6e4e6260e32506211d7/icon.png");
    addRow("label", R"(A\|B)", "title", "whole");
    addRow("label", "A", "title", "split");

    EXPECT_EQ(find("image", R"(A\|B|C)", "icon", kHierarchical), file);
    EXPECT_EQ(find("label", R"(A\|B|C)", "title", kHierarchical), "whole");
}

TEST_F(ResourceLookup, TriesRowsFromTheMostSpecificLocationToTheDefault)
{
    std::vector<std::string> const locations{"A|B|C", "A|B|default", "A|B", "A|default", "A", "default"};
    for (auto first = locations.begin(); first != locations.end(); ++first) {
        for (auto location = first; location != locations.end(); ++location) {
            addRow("label", *location, "it's from " + *first, *location);
        }
    }
    addRow("label", "A", "twice", "1");
    addRow("label", "A", "twice", "2");

    for (auto const& location : locations) {
        EXPECT_EQ(find("label", "A|B|C", "it's from " + location, kHierarchical), location);
    }
    EXPECT_EQ(find("label", "A|B|C", "it's from A", kExact), "ERROR_DOES_NOT_EXIST");
    EXPECT_EQ(find("label", "A", "twice", kExact), "ERROR_DATABASE_QUERY");
}

TEST_F(ResourceLookup, ServesScrambledRowsAtTheirOwnLocationOnly)
{
    using namespace GP::Registry2;
    tKey domain;
    ASSERT_TRUE(domain.open("com.velmora.Mosswick", eModeWrite | eModeCreate | eModeUser));
    ASSERT_TRUE(domain.setValueUint32("ScramblingSeed", 7));
    addRow("color", scrambled("Piano", 15), scrambled("Tint", 16), scrambled("red", 17), 3);
    addRow("color", "AAAAAAAAAAA=", "AAAAAAAAAAA=", "AAAAAAAAAAA=", 2'000'000'000);

    EXPECT_EQ(find("color", "Piano", "Tint", kExact), "red");
    EXPECT_EQ(find("color", "PIANO", "tint", kHierarchical), "red");
    EXPECT_EQ(find("color", "Piano|Lid", "Tint", kHierarchical), "ERROR_DOES_NOT_EXIST");
}

TEST_F(ResourceLookup, PrefersTheJSONFileAndFallsBackToTheDatabase)
{
    writeFile(globalBase / "dist_database/piano/color.json", R"({"tint":"blue","shade":5})");
    writeFile(globalBase / "dist_database/organ/color.json", "{broken");
    for (auto const* name : {"tint", "shade"}) {
        addRow("color", "default", name, "grey");
    }

    EXPECT_EQ(find("color", "Piano", "tint", kHierarchical), "blue");
    EXPECT_EQ(find("color", "Piano", "shade", kHierarchical), "grey");
    EXPECT_EQ(find("color", "Organ", "tint", kHierarchical), "grey");
    EXPECT_EQ(find("color", "Drums", "tint", kHierarchical), "grey");
}

TEST_F(ResourceLookup, AMissingDatabaseIsAQueryError)
{
    EXPECT_EQ(find("label", "A", "title", kExact), "ERROR_DATABASE_QUERY");
}

} // namespace
} // namespace QV::FY3
