/*
 * Checks which downloads UpdateDB offers for a given set of installed products. Tests add records,
 * install products in the fixture, and compare the titles that come back. The offer is worked out
 * by postProcessUpdateList, which asks a provider for the installed product behind an id;
 * getAvailableDownloads then reads the stored result. After a change to records or installations
 * the list has to be processed again, which the fixture's available method does before it lists.
 */
#include "productdb/database/updates/UpdateDB.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/products/Product.h"

#include <gmock/gmock.h>
#include <pugixml.hpp>

#include <deque>
#include <map>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace qv::commons;
using namespace testing;

// Defined in ascending order, which is the order a std::set of them is compared in below.
constexpr UPID kA{{1}};
constexpr UPID kB{{2}};
constexpr UPID kC{{3}};

using Installation = std::map<eTarget, char const*>;

// An empty minimum or maximum means that side has no bound.
UpdateInfo2::Dependency need(UPID const& upid, char const* minimum = "", char const* maximum = "")
{
    return {upid, TargetInfo(eTargetAll, toVersionNumber(minimum), toVersionNumber(maximum))};
}

// Acts as the computer whose installations the database asks about. The products live in a map by
// id, and the provider looks them up at the moment of the call, so an install is seen by the next
// processing.
class Updates : public Test
{
protected:
    Updates() { GP::SystemInfo::init(); }

    /// Ids ascend in the order of the calls.
    UpdateInfo2 download(std::string const& title, eDownloadType type, std::set<UPID> const& upids, char const* version)
    {
        // The counter is raised before use, so the first id is 1 and differs from that of a record
        // without an id. Being a single byte, it allows 255 downloads in one test.
        return {
            .id{{++m_lastId}}, .title = title, .type = type, .version = toVersionNumber(version), .products = upids};
    }

    void install(UPID const& upid, std::string const& type, Installation const& versions)
    {
        pugi::xml_document document;
        document.load_string(("<Product><Name>P</Name><Type>" + type + "</Type></Product>").c_str());
        auto& info = m_infos.emplace_back();
        info << document.first_child();
        // A failed assertion leaves this method but not the calling test, which then runs on
        // without the product.
        ASSERT_EQ(info.getType(), translateProductType(type));

        // try_emplace would leave an existing entry as it is, so without the erase the versions of
        // the earlier installation would remain.
        m_products.erase(upid);
        auto& product = m_products.try_emplace(upid, &info).first->second;
        // With an empty map the product is installed but has no known version.
        for (auto const& [target, version] : versions) {
            product.setInstalledVersion(target, toVersionNumber(version));
        }
    }

    std::vector<std::string> titlesOf(std::vector<DownloadID> const& ids) const
    {
        std::vector<std::string> titles;
        for (auto const& id : ids) {
            UpdateInfo2 const* info = nullptr;
            // An id the database does not know turns into a visible entry instead of being
            // dropped, so the comparison fails on it.
            titles.push_back(database.getUpdate(id, info) == ERROR_NO_ERROR ? info->title : "unknown");
        }
        return titles;
    }

    std::vector<std::string> listed(eDownloadType type = eDownloadTypeAll) const
    {
        // Starts with one empty id, so the database has to replace the contents. If it merely
        // appended, an "unknown" would show up in the titles.
        std::vector<DownloadID> ids(1);
        database.getAvailableDownloads(type, ids);
        return titlesOf(ids);
    }

    std::vector<std::string> available()
    {
        database.postProcessUpdateList(installed);
        return listed();
    }

    UpdateDB database;
    // The pointer leads into m_products and stays valid until the same id is installed again. A
    // null pointer means not installed.
    UpdateDB::InstalledProductsProvider installed = [this](UPID const& upid) -> Product const* {
        return m_products.contains(upid) ? &m_products.at(upid) : nullptr;
    };

private:
    std::uint8_t m_lastId = 0;
    // Products keep pointers to these. A deque does not move its elements when one is added at the
    // end, and standing before m_products it is destroyed after them.
    std::deque<ProductInfo> m_infos;
    std::map<UPID, Product> m_products;
};

TEST_F(Updates, AKnownIdOnlyGainsProductsAndForeignRecordsAreIgnored)
{
    auto record = download("First", eDownloadTypeAddon, {kB}, "1");
    database.addUpdateInfo(record);
    // The changed record goes in again under its old id. Of the changes, kA joins the stored
    // products, while the title remains "First".
    record.title = "Second";
    record.products = {kA};
    database.addUpdateInfo(record);

    auto foreign = download("Windows", eDownloadTypeAddon, {kA}, "1");
    // A record for another platform is not stored at all: getUpdate rejects its id. The same goes
    // for the record without an id, which never appears in the list.
    foreign.target.setPlatform("win");
    database.addUpdateInfo(foreign);
    database.addUpdateInfo({.title = "No id", .type = eDownloadTypeAddon});

    UpdateInfo2 const* stored = nullptr;
    EXPECT_EQ(database.getUpdate(foreign.id, stored), ERROR_INVALID_ARGUMENT);
    ASSERT_EQ(database.getUpdate(record.id, stored), ERROR_NO_ERROR);
    EXPECT_THAT(stored->products, ElementsAre(kA, kB));
    EXPECT_THAT(available(), ElementsAre("First"));
}

TEST_F(Updates, ListsTheLastPostProcessingByTitleUntilReset)
{
    database.addUpdateInfo(download("b", eDownloadTypeAddon, {kA}, "1"));
    database.addUpdateInfo(download("Z", eDownloadTypeDocumentation, {kA}, "1"));
    database.addUpdateInfo(download("ab", eDownloadTypeAddon, {kA}, "1"));
    // Records alone are not enough; nothing is listed before the first processing.
    EXPECT_THAT(listed(), IsEmpty());

    // Sorted by bytes, so the capital Z comes before the small letters. Neither the order of
    // adding nor the type matters.
    EXPECT_THAT(available(), ElementsAre("Z", "ab", "b"));
    EXPECT_THAT(listed(eDownloadTypeAddon), ElementsAre("ab", "b"));

    database.reset();
    EXPECT_THAT(listed(), IsEmpty());
    // Processing again after the reset still finds nothing, so the records are gone along with the
    // list.
    EXPECT_THAT(available(), IsEmpty());
}

TEST_F(Updates, AnUpdateNeedsAnOlderInstallation)
{
    struct Case
    {
        char const* what;
        char const* type;
        Installation versions;
        bool offered;
    };
    // For a plug-in one older binary is enough, as with VST3 at 1.0 beside a current 2.0. RTAS
    // counts when it is the sole binary but not next to a current VST, and DXi alone does not
    // count. Without a known version no update is offered.
    Case const cases[] = {
        {"older", "app", {{eTargetStandalone, "1.9"}}, true},
        {"equal", "app", {{eTargetStandalone, "2.0"}}, false},
        {"no version known", "app", {}, false},
        {"one older plug-in", "plugin", {{eTargetStandalone, "2.0"}, {eTargetVST3, "1.0"}}, true},
        {"only RTAS", "plugin", {{eTargetRTAS, "1.0"}}, true},
        {"RTAS left behind", "plugin", {{eTargetVST, "2.0"}, {eTargetRTAS, "1.0"}}, false},
        {"only DXi", "plugin", {{eTargetDXi, "1.0"}}, false},
        {"older content", "content", {{eTargetStandalone, "1.0"}}, true},
    };
    database.addUpdateInfo(download("Update", eDownloadTypeUpdate, {kA, kB}, "2.0"));
    // kB stays at 1.0 for the whole test and cannot bring in the update by itself, neither while
    // kA is missing nor when kA is up to date.
    install(kB, "app", {{eTargetStandalone, "1.0"}});
    EXPECT_THAT(available(), IsEmpty());

    for (auto const& [what, type, versions, offered] : cases) {
        install(kA, type, versions);
        EXPECT_EQ(available().size(), offered ? 1u : 0u) << what;
    }
}

TEST_F(Updates, RequirementsMustBeInstalledWithinTheirBounds)
{
    auto manual = download("Manual", eDownloadTypeDocumentation, {kA}, "1");
    // Both requirements must be met. kC has no bounds, so being installed without a version
    // suffices. For kB one binary inside 2 to 3 is enough: AU at 2.5 makes up for VST at 1,
    // whereas 3.1 alone is too new.
    manual.requirements = {need(kB, "2", "3"), need(kC)};
    database.addUpdateInfo(manual);

    install(kB, "plugin", {{eTargetVST, "1"}, {eTargetAU, "2.5"}});
    EXPECT_THAT(available(), IsEmpty());
    install(kC, "content", {});
    EXPECT_THAT(available(), ElementsAre("Manual"));
    install(kB, "plugin", {{eTargetVST, "3.1"}});
    EXPECT_THAT(available(), IsEmpty());
}

TEST_F(Updates, OnlyANewerApplicableDownloadOfTheSameKindAndProductsReplacesOne)
{
    install(kA, "app", {{eTargetStandalone, "1.0"}});
    auto inapplicable = download("Update 9", eDownloadTypeUpdate, {kA}, "9");
    // kC is not installed, so version 9 is not offered and must not push out 1.2 either.
    inapplicable.requirements = {need(kC)};
    for (auto const& record : {
             inapplicable,
             download("Update 1.2", eDownloadTypeUpdate, {kA}, "1.2"),
             download("Update 1.1", eDownloadTypeUpdate, {kA}, "1.1"),
             download("Update for two", eDownloadTypeUpdate, {kA, kB}, "1.1"),
             download("Addon 1", eDownloadTypeAddon, {kA}, "1"),
             download("Addon 2", eDownloadTypeAddon, {kA}, "2"),
             download("Full", eDownloadTypeNewProduct, {kA}, "1.0.0"),
             download("Full, build 4", eDownloadTypeNewProduct, {kA}, "1.0.0.4"),
             download("Full, build 5", eDownloadTypeNewProduct, {kA}, "1.0.0.5"),
         }) {
        database.addUpdateInfo(record);
    }

    // Update 1.1 gives way to 1.2, but the one for kA and kB stays because its set of products
    // differs. Addons do not replace one another. Build 5 replaces build 4, while the plain 1.0.0
    // remains.
    EXPECT_THAT(available(),
                ElementsAre("Addon 1", "Addon 2", "Full", "Full, build 5", "Update 1.2", "Update for two"));
}

TEST_F(Updates, ADependencyNeedsAnInstallationOrADownloadThatIsStillListed)
{
    auto player = download("Player", eDownloadTypePlayer, {kB}, "6");
    // Sets up a chain: the library needs kB from 6 on, which the player would bring, and the
    // player needs kC. With nothing installed the player drops out and takes the library with it.
    player.dependencies = {need(kC)};
    auto library = download("Library", eDownloadTypeNewProduct, {kA}, "1");
    library.dependencies = {need(kB, "6")};
    auto futureLibrary = download("Future library", eDownloadTypeAddon, {kA}, "1");
    futureLibrary.dependencies = {need(kB, "7")};
    for (auto const& record : {player, library, futureLibrary}) {
        database.addUpdateInfo(record);
    }
    EXPECT_THAT(available(), IsEmpty());

    install(kC, "app", {});
    // With kC present the player is listed, and its version 6 satisfies the library but not the
    // future library, which needs 7. Installing kB at 7 satisfies that one directly.
    EXPECT_THAT(available(), ElementsAre("Library", "Player"));
    install(kB, "app", {{eTargetStandalone, "7"}});
    EXPECT_THAT(available(), ElementsAre("Future library", "Library", "Player"));
}

TEST_F(Updates, AskingAboutOtherInstallationsChangesNothing)
{
    auto library = download("Library", eDownloadTypeNewProduct, {kA}, "1");
    library.dependencies = {need(kB)};
    database.addUpdateInfo(library);
    install(kB, "app", {});

    std::vector<DownloadID> ids;
    // Given a provider, the query works out the offer for those installations without storing it,
    // so the plain list stays empty.
    database.getAvailableDownloads(eDownloadTypeAll, ids, installed);
    EXPECT_THAT(titlesOf(ids), ElementsAre("Library"));
    EXPECT_THAT(listed(), IsEmpty());

    // The same record is now judged by a provider that knows no products. kB counts as missing and
    // the library is left out, whatever the fixture has installed.
    database.postProcessUpdateList([](UPID const&) { return nullptr; });
    EXPECT_THAT(listed(), IsEmpty());
}

} // namespace
} // namespace QV::FY3
