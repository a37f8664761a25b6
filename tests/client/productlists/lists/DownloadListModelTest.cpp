#include "client/productlists/DownloadListModel.h"

#include "client/common/Conversions.h"
#include "client/productlists/DownloadListFilterModel.h"
#include "tests/support/qt/Printers.h"

#include <QAbstractItemModelTester>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Download = DownloadListModel::Download;

Download card(char const* name)
{
    return {.upid = commons::randomUPID(), .name = name};
}

Product product(commons::UPID const& upid, std::string const& poweredBy = {})
{
    Product result{upid};
    result.setInfo({upid, "Name", "Company", "Vendor", "https://website", poweredBy});
    result.setResources({upid, "list", "list2", "description", "header", "header2", "card", "card2", "#123456"});
    return result;
}

std::vector<QString> names(QAbstractItemModel const& model)
{
    std::vector<QString> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result.push_back(model.index(row, 0).data().toString());
    }
    return result;
}

class DownloadList : public testing::Test
{
protected:
    DownloadList()
    {
        filtered.setSourceModel(&list);
        QObject::connect(&list, &DownloadListModel::rowsRemoved,
                         [this](auto const&, int row) { note("removed", row); });
        QObject::connect(&list, &DownloadListModel::rowsInserted,
                         [this](auto const&, int row) { note("inserted", row); });
        QObject::connect(&list, &DownloadListModel::dataChanged,
                         [this](QModelIndex const& index) { note("changed", index.row()); });
        QObject::connect(&list, &DownloadListModel::countChanged, [this](int count) { note("count", count); });
        QObject::connect(&list, &DownloadListModel::modelReset, [this] { m_reports.emplace_back("reset"); });
    }

    std::vector<std::string> takeReports() { return std::exchange(m_reports, {}); }

    QVariant value(int row, char const* role) const { return list.index(row).data(list.roleNames().key(role, -1)); }

    DownloadListModel list;
    DownloadListFilterModel filtered;

private:
    void note(std::string const& what, int number) { m_reports.push_back(what + ' ' + std::to_string(number)); }

    std::vector<std::string> m_reports;
    QAbstractItemModelTester m_listTester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester m_filterTester{&filtered, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(DownloadList, InsertsByNameWhateverTheCaseAndKeepsEqualNamesInOrder)
{
    list.set({card("beta"), card("Alpha"), card("alpha"), card("Gamma")});

    EXPECT_THAT(names(list), ElementsAre("Alpha", "alpha", "beta", "Gamma"));
    EXPECT_THAT(takeReports(), ElementsAre("inserted 0", "inserted 0", "inserted 1", "inserted 3", "count 4"));
}

TEST_F(DownloadList, ReportsOnlyWhatDiffersAndNeverMovesARow)
{
    auto const a = card("A");
    auto b = card("B");
    auto const c = card("C");
    auto const d = card("D");
    list.set({a, b, c, d});
    takeReports();

    list.set({d, c, b, a});
    EXPECT_THAT(takeReports(), IsEmpty());

    b.name = "Z";
    list.set({card("A2"), b, d, card("A1")});
    EXPECT_THAT(takeReports(), ElementsAre("removed 0", "removed 1", "changed 0", "inserted 0", "inserted 0"));
    EXPECT_THAT(names(list), ElementsAre("A1", "A2", "Z", "D"));

    list.set({});
    EXPECT_THAT(takeReports(), ElementsAre("removed 0", "removed 0", "removed 0", "removed 0", "count 0"));
}

TEST_F(DownloadList, TakesTheLaterOfTwoRecordsForAKeptRowButInsertsBothOfANewOne)
{
    auto const kept = card("Kept");
    auto const added = card("New");
    list.set({kept});

    list.set({kept, added, {.upid = kept.upid, .name = "Later"}, added});

    EXPECT_THAT(names(list), ElementsAre("Later", "New", "New"));
}

// A list sent again in the same order is matched by position, which must not outlive a clear nor miss a duplicate.
TEST_F(DownloadList, TakesARepeatedSetAsAFreshOneWouldAfterAClearAndWithDuplicates)
{
    auto const kept = card("Kept");
    auto const added = card("New");
    QVector<Download> const records{kept, added, {.upid = kept.upid, .name = "Later"}, added};
    list.set(records);
    EXPECT_THAT(names(list), ElementsAre("Kept", "Later", "New", "New"));

    list.set(records);
    EXPECT_THAT(names(list), ElementsAre("Later", "Later", "New", "New"));

    list.clear();
    list.set(records);
    EXPECT_THAT(names(list), ElementsAre("Kept", "Later", "New", "New"));
}

TEST_F(DownloadList, ShowsEachFieldUnderItsRoleAndUpdatesAllButTheProductsDescription)
{
    auto const upid = commons::randomUPID();
    auto const id = commons::DownloadID{commons::randomUuid().bytes};
    Download const full{upid,
                        id,
                        "name",
                        "version",
                        "installedVersion",
                        5'000'000'000,
                        DownloadListModel::UpdateInstallFailedStatus,
                        -1,
                        3,
                        0.5F,
                        DownloadListModel::MediaDeploymentSource,
                        "localInstallMediaName",
                        "failureReason",
                        4,
                        "company",
                        "vendor",
                        "listIcon",
                        "listIconHiRes",
                        "cardIcon",
                        "cardIconHiRes",
                        "headerImage",
                        "headerImageHiRes",
                        "headerBackgroundColor",
                        "descriptionShort",
                        "changelog",
                        "website",
                        "bundleName",
                        true,
                        QUrl("contentDir"),
                        QUrl("installDir"),
                        QUrl("installDirVst"),
                        QUrl("installDirVst64"),
                        true,
                        true,
                        true,
                        true,
                        false,
                        true,
                        true};
    QMap<QByteArray, QVariant> const notTheirOwnName{{"upid", toQString(upid)},
                                                     {"downloadID", toQString(id)},
                                                     {"totalBytes", 5'000'000'000ULL},
                                                     {"status", 25},
                                                     {"remainingSeconds", -1},
                                                     {"remainingBytes", 3},
                                                     {"progress", 0.5},
                                                     {"deploymentSource", 1},
                                                     {"downloadBytes", 4},
                                                     {"isOemProduct", true},
                                                     {"contentDirBroken", true},
                                                     {"installDirBroken", true},
                                                     {"installDirVstBroken", true},
                                                     {"installDirVst64Broken", true},
                                                     {"artifactAvailable", false},
                                                     {"productIsImportable", true},
                                                     {"offersUpdate", true}};
    QByteArrayList const description{"company",          "vendor",           "listIcon",
                                     "listIconHiRes",    "cardIcon",         "cardIconHiRes",
                                     "headerImage",      "headerImageHiRes", "headerBackgroundColor",
                                     "descriptionShort", "website",          "isOemProduct"};
    auto const roles = list.roleNames().values();
    ASSERT_EQ(roles.size(), 39);

    for (bool const kept : {false, true}) {
        list.clear();
        if (kept) {
            list.set({{.upid = upid}});
        }
        list.set({full});

        for (auto const& role : roles) {
            auto const isShown = value(0, role).toString() == notTheirOwnName.value(role, role).toString();
            EXPECT_EQ(isShown, !(kept && description.contains(role))) << role.data() << (kept ? " of a kept row" : "");
        }
    }
}

TEST_F(DownloadList, AnswersUnknownRolesWithAPlaceholder)
{
    list.set({card("A")});

    for (int const role : {1, 280, 282, 300}) {
        EXPECT_EQ(list.index(0).data(role).toString(), "?") << role;
    }
    EXPECT_FALSE(list.data(list.index(1)).isValid());
    EXPECT_EQ(list.roleNames().value(279), "website");
    EXPECT_EQ(list.roleNames().value(295), "productIsImportable");
}

TEST_F(DownloadList, JoinsProductsThatComeBeforeOrAfterTheirRows)
{
    auto const library = card("Library");
    auto const synth = card("Synth");
    list.updateResources({product(library.upid, "Tessaro")});
    list.clear();
    list.set({library, synth});

    EXPECT_EQ(value(0, "vendor"), "Vendor");
    EXPECT_EQ(value(0, "headerImageHiRes"), "header2");
    EXPECT_EQ(value(0, "productIsImportable"), true);
    EXPECT_EQ(value(1, "vendor"), "");
    takeReports();

    list.updateResources(
        {product(synth.upid, "Lumbra"), product(commons::randomUPID()), product(library.upid, "Tessaro")});
    EXPECT_THAT(takeReports(), ElementsAre("changed 1", "changed 0"));
    EXPECT_EQ(value(1, "cardIcon"), "card");
    EXPECT_EQ(value(1, "productIsImportable"), false);

    list.set({library, synth});
    EXPECT_EQ(value(0, "productIsImportable"), true);
}

// The producer sends every row again at each progress report of a download, so the one row that moved is all that a
// view may be asked to read again.
TEST_F(DownloadList, ReportsOnlyTheRowThatChangedWhenEveryRowIsSentAgain)
{
    auto sampler = card("Sampler");
    sampler.productIsImportable = true;
    auto const synth = card("Synth");
    list.updateResources({product(sampler.upid, "Tessaro"), product(synth.upid, "Lumbra")});
    list.set({sampler, synth});
    takeReports();

    list.set({synth, sampler});
    EXPECT_THAT(takeReports(), IsEmpty());

    sampler.progress = 0.5F;
    sampler.vendor = "Not the product's";
    list.set({synth, sampler});
    EXPECT_THAT(takeReports(), ElementsAre("changed 0"));
    EXPECT_EQ(value(0, "progress"), 0.5F);
    EXPECT_EQ(value(0, "vendor"), "Vendor");
    EXPECT_EQ(value(1, "cardIcon"), "card");
}

TEST_F(DownloadList, RefreshesTheProgressOfOneRow)
{
    auto const b = card("B");
    list.set({card("A"), b});
    takeReports();

    list.refreshDownload(commons::randomUPID(), DownloadListModel::UpdateDownloadActiveStatus, 1, 1, 1, {});
    list.refreshDownload(b.upid, DownloadListModel::UpdateDownloadProblemStatus, 7, 8, 0.25F, "offline");

    EXPECT_THAT(takeReports(), ElementsAre("changed 1"));
    EXPECT_THAT((std::array{value(1, "status"), value(1, "remainingSeconds"), value(1, "remainingBytes"),
                            value(1, "progress"), value(1, "failureReason")}),
                ElementsAre(18, 7, 8, 0.25, "offline"));
}

TEST_F(DownloadList, ReportsAClearEvenWhenEmpty)
{
    list.clear();
    EXPECT_THAT(takeReports(), ElementsAre("reset", "count 0"));
}

TEST_F(DownloadList, FiltersByAnyPartOfTheNameInAnyCase)
{
    list.set({card("Alpha"), card("Beta"), card("Scalpel")});

    filtered.setFilterName("ALP");
    EXPECT_THAT(names(filtered), ElementsAre("Alpha", "Scalpel"));

    list.set({card("alps"), card("Beta")});
    EXPECT_THAT(names(filtered), ElementsAre("alps"));

    filtered.setFilterName({});
    EXPECT_THAT(names(filtered), ElementsAre("alps", "Beta"));
}

TEST_F(DownloadList, CountsTheMatchingCardsThatAreStillToDo)
{
    auto alpha = card("Alpha");
    auto const beta = card("Beta");
    auto scalpel = card("Scalpel");
    scalpel.status = DownloadListModel::FullProductInstallSuccessStatus;
    list.set({alpha, beta, scalpel});
    EXPECT_EQ(filtered.pendingCount(), 2);

    list.refreshDownload(beta.upid, DownloadListModel::UpdateInstallSuccessStatus, 0, 0, 0, {});
    EXPECT_EQ(filtered.pendingCount(), 1);

    filtered.setFilterName("alp");
    EXPECT_EQ(filtered.pendingCount(), 1);
    for (auto const status :
         {DownloadListModel::FullProductInstallActiveStatus, DownloadListModel::FullProductInstallSuccessStatus}) {
        list.refreshDownload(alpha.upid, status, 0, 0, 0, {});
    }
    EXPECT_EQ(filtered.pendingCount(), 0);

    alpha.status = DownloadListModel::FullProductInstallSuccessStatus;
    scalpel.status = DownloadListModel::FullProductInstallFailedStatus;
    auto const alpine = card("Alpine");
    list.set({alpha, beta, scalpel, alpine});
    EXPECT_EQ(filtered.pendingCount(), 2);
    list.set({beta, scalpel, alpine});
    EXPECT_EQ(filtered.pendingCount(), 2);
    list.set({alpha, beta, scalpel});
    EXPECT_EQ(filtered.pendingCount(), 1);

    filtered.setCountingEveryCard(true);
    EXPECT_EQ(filtered.pendingCount(), 2);
    list.clear();
    EXPECT_EQ(filtered.pendingCount(), 0);
}

} // namespace
} // namespace qv::cloud::client
