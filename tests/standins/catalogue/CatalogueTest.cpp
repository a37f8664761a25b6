/*
 * Checks a catalogue of invented products by what it hands out: product information, entitlements,
 * offers, download JSON, package files and pictures. Products are added or generated, publishing
 * changes which artifacts they offer, and packageFile turns an artifact's id into a file in the
 * cache folder. An artifact states its size before that file exists, so tests compare the two. The
 * catalogue starts with products of its own, which is why tests look some up by name and count
 * against products() instead of a fixed number.
 */
#include "standins/catalogue/Catalogue.h"

#include "libs/commons/CatalogueConstants.h"
#include "standins/packages/ArchiveReader.h"
#include "standins/packages/Package.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <pugixml.hpp>

#include <future>

namespace standins::catalogue {
namespace {

namespace fs = boost::filesystem;
using namespace testing;
using qv::commons::s_clientUpid;
using qv::commons::VersionNumber;

// Joins a step to the parent folder, a letter outside ASCII, quotes, a backslash, shell
// substitutions and XML markup, so a writer that misses the escaping for paths, JSON, XML or the
// shell is caught by one name.
constexpr char hostileName[] = R"(../Bö "x" \ $(y); `z` <&>)";

class CatalogueTest : public Test
{
protected:
    qv::test::TemporaryRoot root;
    // Has to follow the root, from which its cache path is made. It is also destroyed first,
    // before the root.
    Catalogue catalogue{root / "cache"};
};

// Matches an artifact by type and version alone, so that expectations need not know its id, size
// or file name.
auto offer(ArtifactType type, VersionNumber version)
{
    return AllOf(Field(&Artifact::type, type), Field(&Artifact::version, version));
}

TEST_F(CatalogueTest, GivesThousandsOfProductsTheirOwnIdentifiersWithoutBuildingAnything)
{
    catalogue.addGenerated(3000);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(catalogue.productInformationXml().c_str()));
    std::map<std::string, std::set<std::string>> values;
    for (auto const record : document.child("ProductHints").children("Product")) {
        for (auto const* element : {"UPID", "Name", "RegKey", "SNPID"}) {
            // A set drops repeated values, so it grows as large as the product list only if no two
            // products share one. A missing element reads as an empty string, so two products
            // without it would collapse into one as well.
            values[element].insert(record.child_value(element));
        }
    }
    EXPECT_THAT(values, AllOf(SizeIs(4), Each(Pair(_, SizeIs(catalogue.products().size())))));
    EXPECT_THAT(values["SNPID"], Each(Not(AnyOf("000", "170", "172", "173", "315", "710", "74f", "782", "930"))));
    // Not even the folder exists, so generating products and describing them must not write any
    // file to the cache.
    EXPECT_FALSE(exists(root / "cache"));
    // The catalogue already has a product of this name, and names must be unique.
    EXPECT_THROW(catalogue.add({.name = "Lumbra"}), std::invalid_argument);
}

TEST_F(CatalogueTest, EntitlesToBundleMembersAndPlayersButNotToUnlicensedProducts)
{
    auto const member = catalogue.productNamed("Sivort").upid;
    auto const licences = catalogue.licensedProducts();

    EXPECT_THAT(licences, Not(Contains(member)));
    // The member has no licence of its own and is reached through a licensed bundle. Without any
    // licence, the player is all that remains.
    EXPECT_THAT(catalogue.entitlements(licences),
                AllOf(Contains(member), Not(Contains(catalogue.productNamed("Pellion").upid))));
    EXPECT_THAT(catalogue.entitlements({}), ElementsAre(qv::commons::s_alwaysOwnedPlayerUpid));
}

TEST_F(CatalogueTest, PublishingReplacesTheOffersAndKeepsEarlierDownloads)
{
    auto const upid = catalogue.add({.name = "Tool"}).upid;
    auto const first = catalogue.artifacts(upid);
    ASSERT_THAT(first, ElementsAre(offer(ArtifactType::FullProduct, {1, 0, 0})));

    catalogue.publish(upid, {.version = {1, 1, 0}, .notes = {"a < b"}});
    // Without a full installer, this release cannot replace the full product offer. That one stays
    // at 1.1.0, with the update to 1.2.0 beside it.
    auto const update = catalogue.publish(upid, {.version = {1, 2, 0}, .hasFullInstaller = false});
    catalogue.publish(s_clientUpid, {.version = {1, 14, 0}});

    EXPECT_THAT(catalogue.artifacts(upid),
                ElementsAre(offer(ArtifactType::FullProduct, {1, 1, 0}), offer(ArtifactType::Update, {1, 2, 0})));
    EXPECT_THAT(catalogue.artifacts(s_clientUpid), ElementsAre(offer(ArtifactType::Update, {1, 14, 0})));
    // The 1.0.0 artifact is no longer offered, but its id must still be found, so that a download
    // begun earlier can go on.
    EXPECT_TRUE(catalogue.artifact(first[0].id));
    EXPECT_TRUE(catalogue.artifact(update.id));
    // The range from 1.0.1 to 1.1.0 leaves out both 1.0.0 and 1.2.0, and the note comes out
    // escaped for HTML.
    EXPECT_EQ(catalogue.changelog(upid, {1, 0, 1}, {1, 1, 0}), "<h3>1.1.0 (2020-03-01)</h3><ul><li>a &lt; b</li></ul>");
    EXPECT_THROW(catalogue.publish(upid, {.version = {1, 2, 0}}), std::invalid_argument);
}

TEST_F(CatalogueTest, WritesDownloadJsonWithOnlyTheEscapesThatTheClientReads)
{
    auto const artifacts = catalogue.artifacts(catalogue.add({.name = hostileName}).upid);
    auto const text = toDownloadJson(artifacts);

    EXPECT_THAT(text, HasSubstr(R"json("title":"../Bö \"x\" \\ $(y); `z` <&>")json"));
    auto const file = nlohmann::json::parse(text)["response_body"]["artifacts"][0]["files"][0];
    EXPECT_EQ(file["filesize"], artifacts[0].fileSize);
    EXPECT_EQ(file["url"], "/metalinks/" + toString(artifacts[0].id));
    EXPECT_EQ(toDownloadJson({}), R"({"response_body":{"artifacts":[]}})");
}

TEST_F(CatalogueTest, BuildsEachContainerInTheAnnouncedSizeAroundItsPackage)
{
    using packages::ArchiveFormat;
    // No format means that the file is the package itself and needs no unpacking.
    std::map<Packaging, std::optional<ArchiveFormat>> const formats{{Packaging::Pkg, std::nullopt},
                                                                    {Packaging::Dmg, ArchiveFormat::Iso9660},
                                                                    {Packaging::Iso, ArchiveFormat::Iso9660},
                                                                    {Packaging::Zip, ArchiveFormat::Zip}};
    for (auto const& [packaging, format] : formats) {
        // The letter differs for each packaging because the catalogue refuses a name that it
        // already has. The odd payload size cannot fill whole blocks, so the announced size must
        // also be right about padding.
        auto const product = catalogue.add({.name = hostileName + std::string(150, 'a' + static_cast<char>(packaging)),
                                            .kind = ProductKind::Plugin,
                                            .packaging = packaging,
                                            .fileStem = "Bö $(x) " + std::string(150, 'x'),
                                            .payloadBytes = 3'000'001});
        auto const artifact = catalogue.artifacts(product.upid).at(0);
        SCOPED_TRACE(artifact.fileName);

        auto package = catalogue.packageFile(artifact.id).path;
        EXPECT_EQ(file_size(package), artifact.fileSize);
        if (format) {
            auto const folder = root / product.snpid;
            unpackArchive(*format, package, folder);
            package = folder / fs::path(artifact.fileName).replace_extension(".pkg");
        }
        // The name comes back from the manifest unchanged, although file names and folders cannot
        // hold all of its characters.
        EXPECT_EQ(packages::readManifest(package).productName, product.name);
    }
}

TEST_F(CatalogueTest, EveryoneWhoSharesTheCacheGetsTheSameFileAndItsDigest)
{
    auto const id = catalogue.artifacts(catalogue.productNamed("Sivort").upid).at(0).id;
    // A second catalogue on the same cache races the first to build the same file, so neither can
    // rely on a lock inside the other object.
    auto other = std::async(std::launch::async, [&] { return Catalogue(root / "cache").packageFile(id); });
    auto const file = catalogue.packageFile(id);

    EXPECT_EQ(other.get().sha256, file.sha256);
    // This is the list format of sha256sum: digest, two spaces, path. An outside tool thus
    // confirms the digest, and does not merely repeat the catalogue's own sum.
    auto const list = qv::test::writeFile(root / "sums", file.sha256 + "  " + file.path.string() + "\n");
    EXPECT_EQ(std::system(("sha256sum --quiet --check '" + list.string() + "'").c_str()), 0);
    // One entry means that the race left neither a second copy nor a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "cache"), {}), 1);
}

TEST_F(CatalogueTest, DrawsADifferentPictureForEachProduct)
{
    catalogue.addGenerated(10);
    std::set<std::string> pictures;
    for (auto const& product : catalogue.products()) {
        auto const resources = catalogue.resources(product.upid, "");
        auto const card = std::ranges::find(resources, "portavo.list.card.lores", &Resource::key);
        ASSERT_NE(card, resources.end());
        auto const file = catalogue.artwork(card->value).value();

        png_image image{.version = PNG_IMAGE_VERSION};
        // Reads the signature and the header without decoding the pixels. The image must be freed
        // afterwards, as it holds the reader's state.
        EXPECT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
        png_image_free(&image);
        // Keeps the whole file, so two products with equal pictures would make the set smaller
        // than the product list.
        pictures.insert(file);
    }
    EXPECT_THAT(pictures, SizeIs(catalogue.products().size()));
    // Covers a name without an id, an id without a file and a known id with an unknown file. Each
    // gives an empty result instead of throwing.
    for (auto const& name : {std::string("card.png"), toString(s_clientUpid), toString(s_clientUpid) + "/x.png"}) {
        EXPECT_FALSE(catalogue.artwork(name)) << name;
    }
}

} // namespace
} // namespace standins::catalogue
