/*
 * Drives the scene's product lists with clicks and keys and checks the texts, the buttons and the
 * requests that result. The fixture records the downloader's signals as strings, a label and its
 * arguments joined by bars, and takeRequests() hands over what has come since it was last called.
 * Requests change nothing in the lists: a test plays the other side itself, by setting rows or
 * refreshing a row's status, and then looks at the scene again. The order of clicks, status
 * changes and takeRequests() calls therefore matters within each test.
 */
#include "tests/client/shell/qml/SceneFixture.h"

#include <QQmlEngine>
#include <QQmlIncubationController>

namespace qv::cloud::client {

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::UnorderedElementsAre;
using List = DownloadListModel;

// Spells a rectangle for failure messages, size before position: one at 10,20 that is 300 wide and
// 40 high gives "300×40 at 10,20".
std::string spell(QRectF const& place)
{
    return QString("%1×%2 at %3,%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y()).toStdString();
}

/// A machine too busy to do more between two frames than one step of what the scene makes in the background, so that
/// such an item stays half made, its bindings not yet run, while the user goes on typing.
class StarvedIncubation final : public QQmlIncubationController
{
public:
    // Takes the place of the engine's present controller. The view must outlive this object, so a
    // test makes it as a local, which goes before the fixture's view does.
    explicit StarvedIncubation(QQuickView& view)
    {
        view.engine()->setIncubationController(this);
        // The signal can come from the render thread. With m_context as receiver the step runs in
        // the thread that made this object, where QML items have to be made.
        QObject::connect(&view, &QQuickWindow::frameSwapped, &m_context, [this] { incubateFor(0); });
    }

private:
    // An incubation controller is no QObject, so this one stands in as the connection's receiver.
    // Its end also cuts the connection, and no frame can call into a controller that is gone.
    QObject m_context;
};

// Requests name the product in two ways: "deploy" carries its download ID, the others for a single
// product its upid. Both strings are built from sivort when the fixture is made, so sivort has to
// be declared before them, and tests may change its status or version without making them stale.
class Library : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        using Downloader = DeploymentOrchestratorViewModel;
        record(models.downloader, &Downloader::deployRequested, "deploy");
        record(models.downloader, &Downloader::reinstallModelUpdateRequested, "reinstall");
        record(models.downloader, &Downloader::pauseRequested, "pause");
        record(models.downloader, &Downloader::cancelRequested, "cancel");
        record(models.downloader, &Downloader::deployAllFromNotInstalledRequested, "installAll");
        record(models.downloader, &Downloader::deployAllFromAvailableUpdatesRequested, "updateAll");
        reachLibrary();
    }

    // Changes the row inside the list of products not installed and leaves sivort itself as it
    // was. A later set({sivort}) would bring the old status back.
    void setStatus(List::eStatus status) { notInstalled.refreshDownload(sivort.upid, status, 0, 0, 0, {}); }

    Row sivort = product(1, "Sivort");
    QString const upid = toQString(sivort.upid);
    QString const deploy = "deploy|" + toQString(sivort.downloadID);
};

TEST_F(Library, ShowsEachStatusWithItsPhaseAndButtons)
{
    // The two statuses of a case, one of a full product and one of an update, must look the same.
    struct Case
    {
        List::eStatus fullProduct;
        List::eStatus update;
        QStringList texts;
        QStringList buttons;
    };
    // clang-format off
    std::vector<Case> const cases{
        {List::FullProductDownloadQueuedStatus, List::UpdateDownloadQueuedStatus,
         {"Queued"}, {"Cancel download", "Pause"}},
        {List::FullProductDownloadActiveStatus, List::UpdateDownloadActiveStatus,
         {"Downloading", "1.5 GB · 1 h 5 min left"}, {"Cancel download", "Pause"}},
        {List::FullProductDownloadProblemStatus, List::UpdateDownloadProblemStatus,
         {"Reconnecting", "1.5 GB left"}, {"Cancel download", "Pause"}},
        {List::FullProductDownloadPausedStatus, List::UpdateDownloadPausedStatus,
         {"Paused", "1.5 GB left"}, {"Cancel download", "Resume"}},
        {List::FullProductDownloadFailedStatus, List::UpdateDownloadFailedStatus,
         {"Download failed", "The reason"}, {"Retry"}},
        {List::FullProductDownloadCompleteStatus, List::UpdateDownloadCompleteStatus, {"Waiting to install"}, {}},
        {List::FullProductInstallQueuedStatus, List::UpdateInstallQueuedStatus, {"Waiting to install"}, {}},
        {List::FullProductInstallActiveStatus, List::UpdateInstallActiveStatus, {"Installing", "25%"}, {}},
        {List::FullProductInstallSuccessStatus, List::UpdateInstallSuccessStatus, {"Installed"}, {}},
        {List::FullProductInstallFailedStatus, List::UpdateInstallFailedStatus,
         {"Installation failed", "The reason"}, {"Retry"}},
    };
    // clang-format on

    notInstalled.set({sivort});
    // Both styles go through the same list of cases, so a card and a list row have to agree on
    // texts and buttons.
    for (auto const style : {PreferencesViewModel::Card, PreferencesViewModel::List}) {
        models.preferences.setListViewStyle(style);
        for (auto const& expected : cases) {
            for (auto const status : {expected.fullProduct, expected.update}) {
                SCOPED_TRACE(testing::Message() << "style " << style << ", status " << status);
                // The numbers are seconds left, bytes left and progress: 3900 s is shown as "1 h 5
                // min left", 1'500'000'000 bytes as "1.5 GB" and 0.25 as "25%". They are the same
                // for each status, and the case says which of them must appear.
                notInstalled.refreshDownload(sivort.upid, status, 3900, 1'500'000'000, 0.25f, "The reason");
                EXPECT_THAT(texts(), IsSupersetOf(expected.texts));
                // The first button is the product itself, with its name as text, so mid(1) leaves
                // the actions. They must match exactly and in order, while the texts may include
                // more than expected.
                EXPECT_THAT(buttonsIn("productView").mid(1), ElementsAreArray(expected.buttons));
            }
        }
    }
}

TEST_F(Library, OffersToInstallWhatLiesCompleteOnAMedium)
{
    // With this status a product usually waits to be installed and has no button. Here the medium
    // as its source is what brings "Install" back.
    sivort.status = List::FullProductDownloadCompleteStatus;
    sivort.deploymentSource = List::MediaDeploymentSource;
    notInstalled.set({sivort});

    clickButton("Install");
    EXPECT_THAT(takeRequests(), Contains(deploy));
}

TEST_F(Library, InstallsPausesResumesAndCancels)
{
    notInstalled.set({sivort});
    clickButton("Install");
    // Clicking "Install" merely records a request. The status set here is what makes "Pause"
    // appear, as the next one does for "Resume".
    setStatus(List::FullProductDownloadActiveStatus);
    clickButton("Pause");
    setStatus(List::FullProductDownloadPausedStatus);
    clickButton("Resume");
    clickButton("Cancel download");

    // "Install" and "Resume" send the same pair: first the reinstallation flag, here false, is
    // sent along with the product's upid, next to its "deploy". Pausing and cancelling send one
    // request each.
    auto const notAgain = "reinstall|" + upid + "|false";
    EXPECT_THAT(takeRequests(), ElementsAre(deploy, notAgain, "pause|" + upid, deploy, notAgain, "cancel|" + upid));
    // A click on a button of the product must not also count as a click on the product, which
    // would open its details.
    EXPECT_FALSE(isShown("detailDialog"));
}

TEST_F(Library, TellsAnUpdateFromAReinstallation)
{
    sivort.installedVersion = "1.0.0";
    sivort.offersUpdate = true;
    updates.set({sivort});
    installed.set({sivort});

    click("availableUpdatesButton");
    clickButton("Update");
    click("installedProductsButton");
    // The row is the same one that was just updated, offersUpdate included. It is the list of
    // installed products that makes this a reinstallation, so the flag turns from false to true.
    clickButton("Reinstall");
    EXPECT_THAT(takeRequests(),
                ElementsAre(deploy, "reinstall|" + upid + "|false", deploy, "reinstall|" + upid + "|true"));

    // A broken installation without an update stays in the list of updates, but its button there
    // must ask for a reinstallation.
    sivort.status = List::InstallationBrokenStatus;
    sivort.contentDirBroken = true;
    sivort.offersUpdate = false;
    updates.set({sivort});
    click("availableUpdatesButton");
    clickButton("Reinstall");
    EXPECT_THAT(takeRequests(), ElementsAre(deploy, "reinstall|" + upid + "|true"));
}

TEST_F(Library, DrawsTheArrowOnlyForAnUpdateAndShowsAFullProductAsTheReinstallationThatItIs)
{
    struct Case
    {
        QString version;
        List::eStatus status;
        bool offersUpdate;
        QString summary;
        QString button;
    };
    // clang-format off
    std::vector<Case> const cases{
        {"1.10.0", List::UnknownStatus, true, "1.9.0 → 1.10.0 · 2.0 GB", "Update"},
        {"1.8.0", List::UnknownStatus, false, "1.8.0 · 2.0 GB", "Reinstall"},
        // The full product of a broken installation that has been found again can be newer than what is installed.
        {"1.10.0", List::UnknownStatus, false, "1.10.0 · 2.0 GB", "Reinstall"},
        {"1.10.0", List::FullProductDownloadFailedStatus, false, "1.10.0 · 2.0 GB", "Retry"},
        {"1.10.0", List::UpdateDownloadFailedStatus, true, "1.9.0 → 1.10.0 · 2.0 GB", "Retry"},
        {"1.8.0", List::FullProductInstallSuccessStatus, false, "1.8.0 · 2.0 GB", ""},
    };
    // clang-format on

    sivort.installedVersion = "1.9.0";
    // All cases have 1.9.0 installed. Comparing versions would give the wrong answer for 1.10.0
    // without an update, so the arrow and the button have to follow offersUpdate.
    click("availableUpdatesButton");
    for (auto const& expected : cases) {
        SCOPED_TRACE(expected.summary.toStdString());
        sivort.version = expected.version;
        sivort.status = expected.status;
        sivort.offersUpdate = expected.offersUpdate;
        updates.set({sivort});

        EXPECT_THAT(texts(), Contains(expected.summary));
        // Looks through the whole scene's texts, so an arrow anywhere else would fail a case
        // without an update too.
        EXPECT_EQ(texts().join('\n').contains("→"), expected.offersUpdate);
        // An empty button in the case means that just the product itself can be clicked, and there
        // is no request to check.
        if (expected.button.isEmpty()) {
            EXPECT_THAT(buttonsIn("productView"), ElementsAre("Sivort"));
            continue;
        }
        clickButton(expected.button);
        // "Retry" has to repeat what was first asked for: false for a failed update, true for a
        // failed reinstallation.
        auto const isReinstall = expected.offersUpdate ? "false" : "true";
        EXPECT_THAT(takeRequests(), ElementsAre(deploy, "reinstall|" + upid + "|" + isReinstall));
    }
}

TEST_F(Library, ReusedCardsNeverShowAnEarlierProduct)
{
    // Three cards are made and then let go, so that the two products that follow can be given used
    // ones. Settling in between lets the scene act on each change; without it the changes could
    // merge into one.
    notInstalled.set({product(2, "Lumbra"), sivort, product(3, "Tambrel")});
    settle();
    notInstalled.clear();
    settle();
    notInstalled.set({product(4, "Pellion"), product(5, "Vessmer")});
    // The order is left open, since reused cards need not be found in the order of the rows.
    EXPECT_THAT(buttonsIn("productView"), UnorderedElementsAre("Pellion", "Install", "Vessmer", "Install"));

    // Empties the list by set() this time, and the next product comes in another list, where a
    // leftover "Install" would show instead of "Update".
    notInstalled.set({});
    settle();
    auto update = product(6, "Ondrel");
    update.offersUpdate = true;
    updates.set({update});
    click("availableUpdatesButton");
    EXPECT_THAT(buttonsIn("productView"), ElementsAre("Ondrel", "Update"));
}

TEST_F(Library, CannotInstallWithoutAnArtifact)
{
    sivort.artifactAvailable = false;
    notInstalled.set({sivort});
    // The product can still be opened by its name, but there is nothing to install, so no action
    // is offered.
    EXPECT_THAT(buttonsIn("productView"), ElementsAre("Sivort"));
}

TEST_F(Library, AsksForTheFoldersBeforeTheFirstInstallationOnly)
{
    record(models.usageLog, &UsageLogViewModel::installAllFullProductsRequested, "counted");
    // Brings up the question about the folders. Escape must leave it unanswered: no request goes
    // out, nothing is counted, and the next installation asks again.
    models.preferences.setFirstInstallationConfirmed(false);
    models.deployableProductsCheck.setInstallAllEnabled(true);
    notInstalled.set({sivort});

    click("installAllButton");
    press(Qt::Key_Escape);
    EXPECT_THAT(takeRequests(), IsEmpty());

    clickButton("Install");
    // The list changes while the question is open. The answer must still install Sivort, for which
    // it was asked, and not the product that has taken its row.
    notInstalled.set({product(2, "Another")});
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), ElementsAre(deploy, "reinstall|" + upid + "|false"));

    click("installAllButton");
    click("availableUpdatesButton");
    // Updating everything is not enabled yet, so this click must leave no trace: the requests
    // below come from "installAllButton" alone, which no longer asks.
    click("updateAllButton");
    EXPECT_THAT(takeRequests(), ElementsAre("counted", "installAll"));
    models.deployableProductsCheck.setUpdateAllEnabled(true);
    click("updateAllButton");
    EXPECT_THAT(takeRequests(), ElementsAre("updateAll"));
}

TEST_F(Library, SaysWhyAListShowsNothing)
{
    record(models.fullProductsScan, &DownloadScanViewModel::refreshRequested, "refresh");
    EXPECT_THAT(texts(), Contains("Nothing left to install"));
    click("refreshListButton");
    EXPECT_THAT(takeRequests(), ElementsAre("refresh"));

    // The list is as empty as before; while a scan runs, the text must not claim that nothing is
    // left.
    models.fullProductsScan.setRefreshing(true);
    EXPECT_THAT(texts(), Contains("Looking for your products…"));
    models.fullProductsScan.setRefreshing(false);

    notInstalled.set({sivort, product(2, "Tambrel")});
    installed.set({sivort});
    click("searchField");
    type("tam");
    EXPECT_THAT(buttonsIn("productView"), ElementsAre("Tambrel", "Install"));
    // The search goes along to the other list, where Sivort does not match "tam". Escape then
    // clears it and the product comes back.
    click("installedProductsButton");
    EXPECT_THAT(texts(), Contains("No matches"));
    press(Qt::Key_Escape);
    EXPECT_THAT(buttonsIn("productView"), ElementsAre("Sivort", "Reinstall"));
}

TEST_F(Library, KeyboardReachesAnyProductOfALongListAndLeavesItAgain)
{
    StarvedIncubation const slowMachine{*view};
    QVector<Row> rows;
    for (auto number = 0; number < 2000; ++number) {
        // Names from "10000" to "11999" have equal length, so sorted as text they keep the order
        // of their numbers, and the row's index is also its place in the list.
        rows << product(number, QString::number(10000 + number));
    }
    notInstalled.set(rows);
    click("listStyleButton");
    click("searchField");
    // Three Tabs lead from the search field to the first product. From there 40 steps down reach
    // rows[40], as the title of the dialog confirms.
    for (auto const key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) {
        press(key);
    }
    constexpr auto steps = 40;
    for (auto step = 0; step < steps; ++step) {
        press(Qt::Key_Down);
    }
    press(Qt::Key_Return);
    EXPECT_EQ(named("detailDialog").property("title").toString(), rows[steps].name);
    press(Qt::Key_Escape);
    // Closing the dialog gives the keyboard back to the same product, and one Tab further lies its
    // "Install" button.
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_THAT(takeRequests(), Contains("deploy|" + toQString(rows[steps].downloadID)));
    // With 2000 products, fewer than 100 buttons show that items are made just for the part near
    // the view.
    EXPECT_LT(buttonsIn("productView").size(), 100);

    press(Qt::Key_Tab);
    EXPECT_TRUE(named("notInstalledButton").property("activeFocus").toBool());

    // The button goes away under the keyboard when the installation starts.
    press(Qt::Key_Backtab);
    // This status has no buttons. Space must then do nothing, neither press the hidden button nor
    // install another product.
    notInstalled.refreshDownload(rows[steps].upid, List::FullProductInstallActiveStatus, 0, 0, 0, {});
    press(Qt::Key_Space);
    EXPECT_THAT(takeRequests(), IsEmpty());
}

TEST_F(Library, BannerShowsOnlyCompleteMessages)
{
    using Severity = LogMessage::Severity;
    // A message counts as complete with a severity other than None, a title and a text. The cases
    // below leave out one of these at a time.
    auto const shows = [this](LogMessage const& message) {
        models.errorWarningModel.setLogMessage(message);
        return isVisible("messageBanner");
    };
    EXPECT_TRUE(shows({Severity::Information, "Done", "All is well", Qt::RichText}));
    EXPECT_FALSE(named("messageBanner").property("alarming").toBool());
    EXPECT_FALSE(shows({Severity::None, "Title", "Text"}));
    EXPECT_FALSE(shows({Severity::Error, "", "Text"}));
    EXPECT_FALSE(shows({Severity::Error, "Title", ""}));

    // A notice alarms where information does not. Its text has angle brackets and no format given,
    // and must appear as written.
    LogMessage const failure{Severity::Notice, "Failed", "a <b> c"};
    EXPECT_TRUE(shows(failure));
    EXPECT_TRUE(named("messageBanner").property("alarming").toBool());
    press(Qt::Key_Escape);
    EXPECT_THAT(texts(), Not(Contains("a <b> c")));
    // Dismissing the banner must not make the scene ignore the same message when it is set again.
    EXPECT_TRUE(shows(failure));
}

TEST_F(Library, HeaderCountsWhatIsLeftToDoAsTheSideBarDoes)
{
    // Gives an empty string while the count is hidden, which is how the scene shows that nothing
    // is left to do.
    auto const count = [this] {
        settle();
        return isVisible("listCount") ? named("listCount").property("text").toString() : QString();
    };
    auto const tambrel = product(2, "Tambrel");
    auto const lumbra = product(3, "Lumbra");
    notInstalled.set({sivort, tambrel, lumbra});
    EXPECT_EQ(count(), "3 products");

    setStatus(List::FullProductInstallSuccessStatus);
    EXPECT_EQ(count(), "2 products");
    click("searchField");
    type("tam");
    EXPECT_EQ(count(), "1 product");
    notInstalled.refreshDownload(tambrel.upid, List::FullProductInstallSuccessStatus, 0, 0, 0, {});
    // Tambrel is done and the others are filtered out, so nothing counts, yet its row stays listed
    // without an action. Once the search ends, Lumbra alone is left: 3 products less 2 installed.
    EXPECT_EQ(count(), "");
    EXPECT_THAT(buttonsIn("productView"), ElementsAre("Tambrel"));
    press(Qt::Key_Escape);
    EXPECT_EQ(count(), "1 product");

    auto update = sivort;
    update.status = List::UpdateInstallSuccessStatus;
    updates.set({update});
    click("availableUpdatesButton");
    EXPECT_EQ(count(), "");

    // What is installed is done by its nature, and each product counts.
    auto installedSivort = sivort;
    installedSivort.status = List::FullProductInstallSuccessStatus;
    installed.set({installedSivort, tambrel});
    click("installedProductsButton");
    EXPECT_EQ(count(), "2 products");
}

TEST_F(Library, BannerIsAsTallAsEachMessageAndCoversNoButtonOfTheList)
{
    using Severity = LogMessage::Severity;
    QVector<Row> rows;
    // Forty failed products fill more than the view, each with a "Retry" button that the banner
    // could cover.
    for (auto number = 0; number < 40; ++number) {
        auto row = product(number, QString("Product %1").arg(number));
        row.status = List::FullProductDownloadFailedStatus;
        row.failureReason = "The reason";
        rows << row;
    }
    notInstalled.set(rows);

    LogMessage const success{Severity::Information, "Install successful", "Product 1 was successfully installed"};
    LogMessage const notice{
        Severity::Notice, "Sivort hard drive detected",
        "Your Sivort hard drive was detected. We will only install up-to-date content products from the hard drive, "
        "applications and plugins will be downloaded from the internet. <a href=\"https://velmora.example/\">Read more "
        "about the recent changes in macOS 10.15.</a> Please do not remove your hard drive during the installation "
        "process.",
        Qt::RichText};
    LogMessage const failure{Severity::Error, "Download failed", "Downloading Product 1 failed: Unknown error"};

    for (auto const style : {PreferencesViewModel::Card, PreferencesViewModel::List}) {
        models.preferences.setListViewStyle(style);
        std::vector<qreal> heights;
        // The long notice and the short success both come twice, so the banner has to shrink again
        // as well as grow. The heights are later compared by their place in this order.
        for (auto const& message : {success, notice, failure, notice, success}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << message.title.toStdString());
            models.errorWarningModel.setLogMessage(message);
            settle();
            auto const banner = placeOf("messageBanner");
            auto const& popup = named("messageBanner");
            // Equal heights mean that none of the message is cut off.
            EXPECT_EQ(banner.height(), popup.property("implicitHeight").toReal());
            EXPECT_TRUE(QRectF(QPointF(), view->size()).contains(banner)) << spell(banner);
            heights.push_back(banner.height());

            auto const list = placeOf("productView");
            auto retries = 0;
            for (auto const* button : buttonItemsIn("productView")) {
                if (button->property("text") != "Retry") {
                    continue;
                }
                // Cuts the button down to the part inside the list. What is scrolled out of view
                // leaves an empty rectangle and is not counted.
                auto const reachable = button->mapRectToScene(button->boundingRect()) & list;
                if (!reachable.isEmpty()) {
                    ++retries;
                    EXPECT_FALSE(reachable.intersects(banner)) << spell(reachable) << " under " << spell(banner);
                }
            }
            // Without a button in view the loop above would have checked nothing.
            EXPECT_GT(retries, 0);
        }
        EXPECT_LT(heights[0], heights[1]);
        EXPECT_EQ(heights[0], heights[4]);
        EXPECT_EQ(heights[1], heights[3]);
        EXPECT_LT(heights[2], heights[1]);
    }

    // Twelve characters a thousand times make a text of 12,000, too tall for the window. The
    // banner must then stop at the window's edge and be lower than its content asks for.
    models.errorWarningModel.setLogMessage({Severity::Error, "Install failed", QString("The reason. ").repeated(1000)});
    settle();
    auto const banner = placeOf("messageBanner");
    EXPECT_TRUE(QRectF(QPointF(), view->size()).contains(banner)) << spell(banner);
    EXPECT_LT(banner.height(), named("messageBanner").property("implicitHeight").toReal());
}

TEST_F(Library, ASearchOpensItsResultsAtTheFirstAndSoDoesItsEnd)
{
    QVector<Row> rows;
    for (auto number = 0; number < 2000; ++number) {
        rows << product(number, QString("Synth %1").arg(number));
    }
    notInstalled.set(rows);

    for (auto const style : {PreferencesViewModel::Card, PreferencesViewModel::List}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        models.preferences.setListViewStyle(style);
        settle();
        QQuickItem* grid = nullptr;
        // Picks the child that is visible in the present style, so it has to be looked up anew
        // after each change of style.
        for (auto* child : dynamic_cast<QQuickItem&>(named("productView")).childItems()) {
            grid = child->isVisible() ? child : grid;
        }
        ASSERT_NE(grid, nullptr);
        // Both are needed: a list scrolled to its top could still have the keyboard's place far
        // below.
        auto const atFirst = [&] {
            settle();
            return grid->property("atYBeginning").toBool() && grid->property("currentIndex").toInt() == 0;
        };

        // As the keyboard leaves it at the end.
        grid->setProperty("currentIndex", rows.size() - 1);
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        // Makes sure that the list really is away from its start, or the check after the search
        // would prove nothing.
        ASSERT_FALSE(atFirst());
        click("searchField");
        type("synth 7");
        EXPECT_TRUE(atFirst());
        EXPECT_THAT(buttonsIn("productView"), Contains("Synth 7"));

        // "synth 7" finds Synth 7, 70 to 79 and 700 to 799, which is 1 + 10 + 100 = 111 products,
        // so 110 is the index of the last result.
        grid->setProperty("currentIndex", 110);
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        ASSERT_FALSE(atFirst());
        press(Qt::Key_Escape);
        EXPECT_TRUE(atFirst());
        EXPECT_THAT(buttonsIn("productView"), Contains("Synth 0"));
    }
}

} // namespace

} // namespace qv::cloud::client
