/*
 * Runs small scripts against the published view models in a real QML engine, so that names,
 * enumerators and number types are checked as a script sees them. SetUp registers the types, fills
 * the backend map and creates an empty root object whose imports make the type names known.
 * evaluate() then runs a script in that object's context and returns the result as text. Several
 * tests join values with commas to compare many of them at once, while others connect log, account
 * or usage models to the same view models.
 */
#include "client/viewmodels/QmlBackend.h"

#include "client/cloud/login/LogInModel.h"
#include "client/common/Configuration.h"
#include "client/common/LogModel.h"
#include "client/viewmodels/ViewModels.h"
#include "client/viewmodels/messages/ErrorWarningViewModelConnector.h"
#include "client/viewmodels/usage/UsageLogModel.h"
#include "client/viewmodels/usage/UsageLogModelConnector.h"
#include "client/viewmodels/usage/UsageStatistics.h"
#include "platform/SystemFacts.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlPropertyMap>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;

/// The view models as a script in the window meets them.
class QmlBackend : public testing::Test
{
protected:
    void SetUp() override
    {
        registerQmlTypes();
        fillBackend(backend, viewModels);
        engine.rootContext()->setContextProperty("backend", &backend);

        QQmlComponent component(&engine);
        // The object itself is empty and serves for its imports: scripts evaluated in its context
        // can use the enumerator names of these modules. The types must be registered before this
        // is compiled.
        component.setData("import QtQml 2.15; import OrvaneTypes 1.0; import com.velmora.client.Types 1.0; QtObject {}",
                          {});
        root.reset(component.create());
        ASSERT_TRUE(root) << component.errorString().toStdString();
    }

    QString evaluate(QString const& script)
    {
        // The context of the root object descends from the engine's root context, which is where
        // scripts find "backend".
        QQmlExpression expression(qmlContext(root.get()), root.get(), script);
        auto const result = expression.evaluate().toString();
        // A script error is reported with its text but does not stop the test, and the caller
        // still gets a string.
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return result;
    }

    DownloadListModel updates;
    DownloadListModel fullProducts;
    DownloadListModel installed;
    ViewModels viewModels{updates, fullProducts, installed};
    QQmlPropertyMap backend;
    QQmlEngine engine;
    // Declared after the engine so that it is destroyed first; QML objects must not outlive the
    // engine that made them.
    std::unique_ptr<QObject> root;
};

TEST_F(QmlBackend, PublishesEachViewModelOnce)
{
    QSet<QObject*> published;
    for (auto const& key : backend.keys()) {
        // A value that is no QObject turns into a null pointer, and a view model published under
        // two names falls together in the set. The two checks below catch both cases.
        published.insert(backend.value(key).value<QObject*>());
    }

    EXPECT_EQ(published.size(), 25);
    EXPECT_FALSE(published.contains(nullptr));
}

TEST_F(QmlBackend, NamesTheEnumeratorsAndTakesThemBack)
{
    // The nine numbers stand in the order of the nine names: InstallationBrokenStatus is 26,
    // ListViewStyle.List is 1, and so on. A name that is not registered would leave a gap between
    // the commas.
    EXPECT_EQ(
        evaluate(
            "[DownloadListModel.InstallationBrokenStatus, ListViewStyle.List, LogInViewModel.Authenticated,"
            " AccountCreationViewModel.RunningState, ErrorWarningViewModel.Critical, ChangelogViewModel.FailedState,"
            " StartupErrorViewModel.HelperToolErrorType, ContentInstallationViewModel.WrongLibrary,"
            " ProductBatchRelocationViewModel.Failure].join()"),
        "26,1,2,1,5,3,2,1,4");

    // The way back is tried both by assigning to properties and by passing an enumerator to a
    // method.
    evaluate("backend.preferences.listViewStyle = ListViewStyle.List;"
             "backend.contentInstallation.error = ContentInstallationViewModel.Invalid;"
             "backend.startupError.setError(StartupErrorViewModel.AppLocationErrorType, 'title', 'message')");
    EXPECT_EQ(viewModels.preferences.listViewStyle(), PreferencesViewModel::List);
    EXPECT_EQ(viewModels.contentInstallation.error(), ContentInstallationViewModel::Invalid);
    EXPECT_EQ(viewModels.startupError.errorType(), StartupErrorViewModel::AppLocationErrorType);
}

TEST_F(QmlBackend, ShowsEachListThroughItsOwnProxy)
{
    // The three lists get different contents, so a swapped proxy shows up: no rows and a count of
    // 1, no rows and a count of 2, one row and a count of 0.
    updates.setDeployableCount(1);
    fullProducts.setDeployableCount(2);
    installed.set({{.name = "Lumbra", .totalBytes = 5'000'000'000}});

    EXPECT_EQ(evaluate("[backend.updatesModel, backend.fullProductsModel, backend.installedProductsModel]"
                       ".map(list => list.rowCount() + '/' + list.deployableCount).join()"),
              "0/1,0/2,1/0");
    // Adding 1 proves that the script gets a number, since a string would become "50000000001".
    // Five billion does not fit into 32 bits either, so a narrowing on the way would change the
    // sum.
    EXPECT_EQ(
        evaluate(
            "let list = backend.installedProductsModel; list.data(list.index(0, 0), DownloadListModel.TotalBytesRole) + 1"),
        "5000000001");
}

// Joins the four properties of the message banner. "0,,,0" is the empty banner: severity 0, no
// title, no description and text format 0.
constexpr auto banner =
    "['severity', 'title', 'description', 'descriptionTextFormat'].map(name => backend.errorWarningModel[name]).join()";

TEST_F(QmlBackend, ShowsTheLastMessageAndAnnouncesEvenARepeat)
{
    LogModel log;
    LogInModel account;
    // Signed in first, because messages about an account's products are not shown otherwise.
    account.setAuthenticationState(LogInModel::AuthenticationState::authenticated);
    ErrorWarningViewModelConnector const connector{viewModels.errorWarningModel, log, account};
    test::SignalLog emitted{viewModels.errorWarningModel};
    EXPECT_EQ(evaluate(banner), "0,,,0");

    LogMessage const failure{LogMessage::Severity::Error, "Failed", "<b>No room</b>", Qt::RichText};
    log.log(failure);
    // Nothing differs from the message before, yet a second "modelUpdated" is expected, so the
    // view model may not suppress equal values.
    log.log(failure);

    EXPECT_EQ(evaluate(banner), "4,Failed,<b>No room</b>,1");
    EXPECT_THAT(emitted.take(), ElementsAre("modelUpdated", "modelUpdated"));
}

TEST_F(QmlBackend, ShowsAnAccountsMessagesOnlyWhileItIsSignedIn)
{
    using State = LogInModel::AuthenticationState;
    LogModel log;
    LogInModel account;
    account.setAuthenticationState(State::authenticated);
    ErrorWarningViewModelConnector const connector{viewModels.errorWarningModel, log, account};
    LogMessage const failure{LogMessage::Severity::Error, "Download failed", "Downloading Lumbra failed: 404"};
    LogMessage const success{LogMessage::Severity::Information, "Install successful", "Lumbra was installed"};
    // The subject sets this message apart from the two above: it concerns the application and not
    // the account, so it may be shown while nobody is signed in.
    LogMessage const refusal{.severity = LogMessage::Severity::Information,
                             .title = "Portavo cannot close yet",
                             .text = "A product is being installed.",
                             .subject = LogMessage::Subject::Application};

    log.log(failure);
    EXPECT_EQ(evaluate(banner), "4,Download failed,Downloading Lumbra failed: 404,0");
    account.setAuthenticationState(State::notAuthenticated);
    EXPECT_EQ(evaluate(banner), "0,,,0");

    // What the ended account's work reports afterwards, such as a cancelled download, concerns nobody here.
    log.log(success);
    // The success logged while signed out must not turn up when the state moves on, so it has to
    // be dropped and not merely held back.
    account.setAuthenticationState(State::authenticating);
    EXPECT_EQ(evaluate(banner), "0,,,0");

    log.log(refusal);
    // Leaving the authenticating state clears no application message, unlike the failure above,
    // which vanished on signing out.
    account.setAuthenticationState(State::notAuthenticated);
    EXPECT_EQ(evaluate(banner), "1,Portavo cannot close yet,A product is being installed.,0");

    account.setAuthenticationState(State::authenticated);
    log.log(success);
    EXPECT_EQ(evaluate(banner), "1,Install successful,Lumbra was installed,0");
}

TEST_F(QmlBackend, CountsTheUsersActionsForTheStatistics)
{
    UsageLogModel usage;
    UsageLogModelConnector const connector{usage, viewModels.usageLog, updates};
    Configuration configuration;
    EXPECT_EQ(toUsageStatistics(usage, configuration).productViewStyle, "Card");

    evaluate("for (let i = 0; i < 3; ++i) backend.usageLog.notifyInstallAllFullProductsRequested();"
             "for (let i = 0; i < 2; ++i) backend.usageLog.notifyProductDetailViewOpened()");
    // The statistics take the latest count and do not add up: after 5 and then 4 the result is 4.
    updates.setDeployableCount(5);
    updates.setDeployableCount(4);
    configuration.setListViewStyle(1);

    // In order: three requests to install all, two opened detail views, four available updates,
    // and the view style as a word instead of the number 1.
    EXPECT_THAT(toUsageStatistics(usage, configuration), testing::FieldsAre(3U, 2U, 4U, "List"));
}

TEST_F(QmlBackend, StartsAGlobalRefreshOnlyWhenAllowedAndIdle)
{
    auto& state = viewModels.applicationState;
    for (bool const enabled : {false, true}) {
        for (bool const running : {false, true}) {
            state.setGlobalRefreshEnabled(enabled);
            state.setGlobalRefreshRunning(running);
            // Created after the two setters, so that their own change signals are not counted.
            test::SignalLog emitted{state};

            evaluate("backend.applicationState.startGlobalRefresh()");

            // Of the four combinations, only enabled and not running lets the request through. The
            // two flags are printed on failure, for example "10" for enabled and idle.
            EXPECT_EQ(emitted.take().size(), enabled && !running ? 1U : 0U) << enabled << running;
        }
    }
}

TEST_F(QmlBackend, MakesEveryTextBeTranslatedAgain)
{
    test::SignalLog emitted{viewModels.i18n};

    evaluate("backend.i18n.changeLanguage(' de '); backend.i18n.retranslateUI()");

    // The string stays empty throughout; what counts is its change signal. QML evaluates a binding
    // again when a property it reads announces a change, so texts bound to this string are
    // translated anew.
    ASSERT_THAT(emitted.take(), ElementsAre("languageChanged", "workaroundStringChanged", "workaroundStringChanged"));
    EXPECT_EQ(emitted.argument<QString>(0), "de");
    EXPECT_EQ(evaluate("backend.i18n.workaroundString"), "");
}

TEST(RunningMode, TellsWhetherTheProcessIsTranslated)
{
    EXPECT_FALSE(RunningModeViewModel{}.isRunningInRosettaMode());

    // Starts from the real facts and alters one of them, so the others stay plausible.
    auto facts = platform::systemFacts();
    facts.operatingSystem.processTranslated = true;
    platform::overrideSystemFacts(facts);
    EXPECT_TRUE(RunningModeViewModel{}.isRunningInRosettaMode());
    // The override holds for the whole process and has to be lifted, or later tests would also see
    // a translated process.
    platform::overrideSystemFacts(std::nullopt);
}

} // namespace
} // namespace qv::cloud::client
