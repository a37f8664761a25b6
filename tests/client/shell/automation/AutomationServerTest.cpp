/*
 * Drives the automation server over XML-RPC with a real client, as a Robot Framework runner would.
 * The fixture binds the view models, the three product lists and the orchestrator, starts
 * listening and then connects. Keywords read the lists by product name or trigger the view models,
 * and replies are compared as passed, failed or fault values. The last two tests bind a QML scene
 * as well, whose named objects become callable as name.property.
 */
#include "client/shell/automation/PVRobotXmlRpcServer.h"
#include "client/viewmodels/application/ClientState.h"
#include "client/viewmodels/login/LogInViewModel.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockDeploymentOrchestrator.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"
#include "tests/support/qt/WorkerThread.h"
#include "tests/support/robot/RemoteClient.h"

#include <QMetaEnum>
#include <QQmlPropertyMap>
#include <QQuickView>

#include <gmock/gmock.h>

#include <optional>
#include <set>

namespace qv::cloud::client {
namespace {

using namespace robot::test;
using Row = DownloadListModel::Download;
using enum DownloadListModel::eStatus;
using testing::ElementsAre;

// Fresh random ids in each call make two rows with the same name different products.
Row row(QString const& name, DownloadListModel::eStatus status = UnknownStatus)
{
    return {.upid = {commons::randomUuid().bytes},
            .downloadID = {commons::randomUuid().bytes},
            .name = name,
            .status = status};
}

class AutomationServer : public testing::Test
{
protected:
    AutomationServer()
    {
        server.bind(login);
        server.bind(notInstalled, updates, installed, orchestrator, state);
        server.listen();
        client.emplace(8270);
    }

    LogInViewModel login;
    ClientState state;
    DownloadListModel notInstalled;
    DownloadListModel updates;
    DownloadListModel installed;
    // A deployment that a test does not expect fails it.
    testing::StrictMock<MockDeploymentOrchestrator> orchestrator;
    // Declared after the view models and lists that it uses, so it is destroyed before them. The
    // client is made once the server listens and goes first.
    PVRobotXmlRpcServer server;
    std::optional<RemoteClient> client;
};

TEST_F(AutomationServer, SignsInAndOutAndRefreshesThroughTheViewModels)
{
    state.setGlobalRefreshEnabled(true);
    qv::test::SignalLog loginSignals(login);
    qv::test::SignalLog stateSignals(state);

    // The letter outside ASCII and the spaces around the password must arrive unchanged.
    EXPECT_EQ(client->run("login_user_to_api", {"åsa", " secret "}), passed());
    EXPECT_EQ(client->run("logout_user_from_api"), passed());
    EXPECT_EQ(client->run("global_refresh"), passed());

    ASSERT_THAT(loginSignals.take(), ElementsAre("logInTriggered", "logOutTriggered"));
    EXPECT_EQ(loginSignals.argument<QString>(0, 0), "åsa");
    EXPECT_EQ(loginSignals.argument<QString>(0, 1), " secret ");
    EXPECT_THAT(stateSignals.take(), ElementsAre("globalRefreshTriggered"));
}

TEST_F(AutomationServer, AnswersTheStopKeywordBeforeTheEventLoopEnds)
{
    // Sent without waiting for the reply, because the server answers from the event loop that
    // starts below.
    client->send(post(methodCall("run_keyword", {"stop_remote_server", Array{}})));
    // Ends the loop with a failure if the keyword does not, so the test cannot hang.
    QTimer deadline;
    deadline.callOnTimeout([] { QCoreApplication::exit(EXIT_FAILURE); });
    deadline.start(qv::test::deadline);

    EXPECT_EQ(QCoreApplication::exec(), EXIT_SUCCESS);
    // The loop no longer runs, so the reply must have been sent before it ended.
    EXPECT_EQ(client->receiveValue(), passed());
}

TEST_F(AutomationServer, EachKeywordReadsItsOwnList)
{
    // No name is in two lists, so a keyword that reads the wrong one gives a wrong reply. "Lumbra"
    // is not found among the updates, and "Étude" cannot be deployed because it is already
    // installed.
    notInstalled.set({row("Lumbra", FullProductInstallSuccessStatus), row("Sivort", FullProductDownloadFailedStatus)});
    updates.set({row("Pellion", UpdateInstallFailedStatus)});
    installed.set({row("Étude")});

    struct Case
    {
        char const* keyword;
        char const* product;
        Value reply;
    };
    // The statuses are sent as numbers: 9 is the successful installation of "Lumbra", 25 the
    // failed update of "Pellion". A failed deployment has finished but not succeeded, and names
    // are compared with their case.
    for (auto const& [keyword, product, reply] : {
             Case{"number_of_not_installed_products", "", passed(2)},
             Case{"is_not_installed_product_available", "Sivort", passed(true)},
             Case{"is_not_installed_product_available", "sivort", passed(false)},
             Case{"get_full_product_deployment_status", "Lumbra", passed(9)},
             Case{"has_full_product_deployment_finished", "Sivort", passed(true)},
             Case{"has_full_product_deployment_succeeded", "Sivort", passed(false)},
             Case{"number_of_available_updates", "", passed(1)},
             Case{"is_update_available", "Pellion", passed(true)},
             Case{"get_update_deployment_status", "Pellion", passed(25)},
             Case{"get_update_deployment_status", "Lumbra", failed("Couldn't find product: Lumbra")},
             Case{"has_update_installation_finished", "Pellion", passed(true)},
             Case{"has_update_installation_succeeded", "Pellion", passed(false)},
             Case{"is_product_installed", "Étude", passed(true)},
             Case{"deploy_not_installed_product", "Étude", failed("Couldn't find product: Étude")},
         }) {
        EXPECT_EQ(client->run(keyword, {product}), reply) << keyword << ' ' << product;
    }
}

TEST_F(AutomationServer, OnlyAnEndedDeploymentCountsAsFinished)
{
    std::set const finished{3, 5, 9, 10, 18, 20, 24, 25, 26};
    std::set const succeeded{9, 24};
    // The same list serves as the not installed products and as the updates, so one row answers
    // all four questions.
    PVKeywords const keywords{orchestrator, notInstalled, notInstalled, installed};

    auto const statuses = QMetaEnum::fromType<DownloadListModel::eStatus>();
    // Goes through the enum's own keys, so a status added later is tested too and is expected to
    // be unfinished until it is listed above.
    for (int index = 0; index < statuses.keyCount(); ++index) {
        SCOPED_TRACE(statuses.key(index));
        auto const status = statuses.value(index);
        notInstalled.set({row("Lumbra", DownloadListModel::eStatus{status})});
        EXPECT_EQ(keywords.hasFullProductDeploymentFinished("Lumbra"), finished.contains(status));
        EXPECT_EQ(keywords.hasUpdateInstallationFinished("Lumbra"), finished.contains(status));
        EXPECT_EQ(keywords.hasFullProductDeploymentSucceeded("Lumbra"), succeeded.contains(status));
        EXPECT_EQ(keywords.hasUpdateInstallationSucceeded("Lumbra"), succeeded.contains(status));
    }
}

TEST_F(AutomationServer, DeploysOnTheOrchestratorsThread)
{
    // The two rows share their name but not their download id, so the expected ids show which list
    // each keyword took its product from.
    auto const product = row("Lumbra");
    auto const update = row("Lumbra");
    notInstalled.set({row("Sivort"), product});
    updates.set({update});
    // Moves the orchestrator to another thread, while the keywords are handled on a different one.
    // A direct call would fail the check in the mock.
    qv::test::WorkerThread worker{&orchestrator};
    testing::InSequence const inOrder;
    for (auto const& id : {product.downloadID, update.downloadID}) {
        EXPECT_CALL(orchestrator, deploy(id)).WillOnce([&] { EXPECT_TRUE(worker.isCurrent()); });
    }

    EXPECT_EQ(client->run("deploy_not_installed_product", {"Lumbra"}), passed());
    EXPECT_EQ(client->run("deploy_update", {"Lumbra"}), passed());
    // Lets the calls that are still queued for the orchestrator run before the mock is checked.
    worker.drain();
}

TEST_F(AutomationServer, ASecondBindingFailsButTurnsTheKeywordsToItsLists)
{
    DownloadListModel other;
    other.set({row("Lumbra")});

    // The lists are exchanged before the exception is thrown. The fixture's own lists are empty,
    // so the one row found below must come from the new list.
    EXPECT_THROW(server.bind(other, other, other, orchestrator, state), std::runtime_error);

    EXPECT_EQ(client->run("number_of_available_updates"), passed(1));
    EXPECT_EQ(client->run("is_product_installed", {"Lumbra"}), passed(true));
}

TEST_F(AutomationServer, GivesANameToTheViewModelsFirstAndThenToTheSceneDepthFirst)
{
    qv::test::TemporaryRoot const root;
    auto const scene = qv::test::writeFile(root / "Scene.qml", R"(
        import QtQuick 2.15
        Item {
            objectName: "window"; property string origin: "root"
            Item { Item { objectName: "button"; property string origin: "nested" } }
            Item { objectName: "button"; property string origin: "later" }
            Item { objectName: "state" }
        })");
    // The scene holds two objects called "button". Depth first reaches the nested one before the
    // later sibling, although it lies deeper.
    QQuickView const view(QUrl::fromLocalFile(QString::fromStdString(scene.string())));
    QQmlPropertyMap viewModels;
    state.setObjectName("view model");
    // The key in the map gives the view model its name, not its objectName. The two differ here,
    // and "state" is also an item in the scene, so the reply shows that the view model won.
    viewModels.insert("state", QVariant::fromValue(&state));

    server.bind(view, viewModels);

    EXPECT_EQ(client->run("window.origin"), passed("root"));
    EXPECT_EQ(client->run("button.origin"), passed("nested"));
    EXPECT_EQ(client->run("state.objectName"), passed("view model"));
    // An object without a name offers no methods. The code -32601 is the customary one for an
    // unknown method.
    EXPECT_EQ(client->run(".objectName"), fault(-32601, "Unknown method name: .objectName"));
}

TEST_F(AutomationServer, ListsTheObjectsOfScreensAndDialogsThatTheSceneWouldMakeWhenFirstShown)
{
    // A runner lists the keywords once, as it imports the library, and calls none that it has not seen then.
    qv::test::TemporaryRoot const root;
    // Both loaders are inactive, so neither named item exists when the scene is loaded. The second
    // loader is itself part of what the first one makes, so "inner" can be found just after
    // "dialog" has been created.
    auto const scene = qv::test::writeFile(root / "Scene.qml", R"(
        import QtQuick 2.15
        Item {
            Loader {
                property bool needed: false
                active: needed
                sourceComponent: Item {
                    objectName: "dialog"
                    Loader {
                        property bool needed: false
                        active: needed
                        sourceComponent: Item { objectName: "inner"; property int number: 7 }
                    }
                }
            }
        })");
    QQuickView const view(QUrl::fromLocalFile(QString::fromStdString(scene.string())));
    QQmlPropertyMap const viewModels;
    server.bind(view, viewModels);

    EXPECT_THAT(client->call("get_keyword_names").GetArray(),
                testing::IsSupersetOf({Value("dialog.objectName"), Value("inner.number")}));
    // The value comes from a live object, so the server has not merely listed the name but also
    // keeps what it loaded.
    EXPECT_EQ(client->run("inner.number"), passed(7));
}

} // namespace
} // namespace qv::cloud::client
