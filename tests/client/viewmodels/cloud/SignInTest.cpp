#include "client/cloud/login/ApiLogIn.h"
#include "client/cloud/login/AutoLogInConnector.h"
#include "client/cloud/login/DravoLogIn.h"
#include "client/cloud/login/DravoLogInApplication.h"
#include "client/cloud/login/LogInConnector.h"
#include "client/cloud/login/RememberLastLoggedInUsernameConnector.h"
#include "client/cloud/selfupdate/ApiSelfUpdateCheck.h"
#include "client/common/ClientVersion.h"
#include "client/common/SystemQueries.h"
#include "client/viewmodels/login/LogInViewModel.h"
#include "client/viewmodels/login/LogInViewModelConnector.h"
#include "dravosdk/Application.h"
#include "libs/commons/CatalogueConstants.h"
#include "libs/httptransport/Transport.h"
#include "standins/daemon/Daemon.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/keyring/PrivateKeyring.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <QThread>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using standins::cloud::demoEmail;
using standins::cloud::demoPassword;

/// One run of the application as far as signing in goes, on the threads that it has there.
struct Launch
{
    explicit Launch(Configuration& configuration)
        : api(configuration, transport)
        , rememberUsername(configuration, cloudLogIn)
    {
        // An object can be moved only from the thread it lives in, so this happens before any work
        // is handed out. The form and the connectors stay behind, and signals between the two
        // sides are queued.
        for (auto* const service :
             std::initializer_list<QObject*>{&cloudModel, &daemonModel, &cloudLogIn, &daemonLogIn, &selfUpdateCheck}) {
            service->moveToThread(&worker);
        }
        worker.start();
    }

    ~Launch()
    {
        // The members are destroyed after this body, so the worker must have stopped by then:
        // services must not be destroyed while their thread may still run them, and Qt aborts if a
        // running QThread is destroyed.
        worker.quit();
        worker.wait();
    }

    /// Lets the worker thread finish what it has been given, and takes in what it has sent back.
    void settle()
    {
        // The empty call queues up behind everything already posted to the worker and returns once
        // that is done. `processEvents` then delivers the answers. Call this from the test's
        // thread only, as a blocking call from the worker to itself would deadlock.
        QMetaObject::invokeMethod(
            &cloudModel, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    [[nodiscard]] bool reaches(LogInViewModel::AuthenticationState state)
    {
        auto const reached = test::processEventsUntil([&] { return form.authenticationState() == state; });
        // The form may show the state before the other services have finished with the same
        // change, so what is still queued is worked off before the test looks at them.
        settle();
        return reached;
    }

    /// Whether the start-up ends with the user signed in.
    [[nodiscard]] bool signsInByItself()
    {
        selfUpdateCheck.start();
        EXPECT_TRUE(test::waitUntil([&] { return selfUpdateCheck.status() == SelfUpdateCheck::Status::UpToDate; }));
        settle();
        // The automatic sign-in follows the update check. If the form still says NotAuthenticated
        // here, none has begun, and the result is false without waiting for a timeout; otherwise
        // one is under way and its end is awaited.
        return form.authenticationState() != LogInViewModel::NotAuthenticated && reaches(LogInViewModel::Authenticated);
    }

    // Members are destroyed in reverse order: the connectors go before the models and services
    // they join, and the thread goes last.
    QThread worker;
    httptransport::Transport transport;
    HalvexApi api;
    LogInModel cloudModel;
    LogInModel daemonModel;
    ApiLogIn cloudLogIn{api};
    ::dravo::Application daemonClient{true};
    DravoLogInApplication daemonAdapter{daemonClient};
    DravoLogIn daemonLogIn{daemonAdapter};
    ApiSelfUpdateCheck selfUpdateCheck{api, commons::s_clientUpid, s_clientVersion, platformAsSdkPlatform(),
                                       osVersionAsVersionNumber()};
    LogInConnector mirror{cloudModel, cloudLogIn, daemonModel, daemonLogIn};
    AutoLogInConnector autoLogIn{cloudLogIn, selfUpdateCheck, daemonAdapter};
    RememberLastLoggedInUsernameConnector rememberUsername;
    LogInViewModel form;
    LogInViewModelConnector formConnector{form, cloudModel, cloudLogIn, daemonLogIn};
};

class SignIn : public testing::Test
{
protected:
    SignIn()
    {
        // Signals that cross threads carry their arguments in queued events, which needs the types
        // registered before the first launch.
        registerCloudMetaTypes();
        test::pointAtCloud(configuration, cloud);
    }

    void installDaemon() { daemon.state().install("/bin/true"); }

    // The launch ends with this function, so later ones find only what it has stored. An ASSERT
    // that fails here leaves just this function; the calling test goes on.
    void signInByHand()
    {
        Launch launch{configuration};
        EXPECT_FALSE(launch.signsInByItself());
        // The space and the tab around the address must be trimmed, or the cloud would not know
        // the user.
        launch.form.login(QString{" %1\t"}.arg(demoEmail), demoPassword);
        ASSERT_TRUE(launch.reaches(LogInViewModel::Authenticated));
        // Holds without an installed daemon too, as one test calls this before it installs one.
        EXPECT_EQ(launch.daemonModel.authenticationState(), LogInModel::AuthenticationState::authenticated);
    }

    test::TemporaryRoot const root;
    test::PrivateKeyring const keyring{root / "keyring"};
    test::StrictCloud cloud;
    standins::daemon::Daemon const daemon;
    Configuration configuration;
};

TEST_F(SignIn, LastsFromRunToRunUntilTheUserSignsOut)
{
    installDaemon();
    signInByHand();
    EXPECT_EQ(daemon.state().signedInUser(), demoEmail);
    {
        Launch launch{configuration};
        ASSERT_TRUE(launch.signsInByItself());
        EXPECT_EQ(configuration.lastLoggedInUsername(), demoEmail);

        launch.form.logout();
        ASSERT_TRUE(launch.reaches(LogInViewModel::NotAuthenticated));
        EXPECT_EQ(daemon.state().signedInUser(), std::nullopt);
    }

    // Signs the daemon in again behind the application's back. A signed-out daemon would by itself
    // prevent the sign-in, so only this shows that signing out has ended the stored one.
    daemon.state().setSignedInUser(demoEmail);
    EXPECT_FALSE(Launch{configuration}.signsInByItself());
}

TEST_F(SignIn, IsResumedWithoutADaemonButNotBesideOneThatIsSignedOut)
{
    signInByHand();
    EXPECT_TRUE(Launch{configuration}.signsInByItself());

    // The stored sign-in is the one that has just worked. Only the daemon is new, and nobody is
    // signed in there.
    installDaemon();
    EXPECT_FALSE(Launch{configuration}.signsInByItself());
}

TEST_F(SignIn, AWrongPasswordShowsTheCloudsMessage)
{
    Launch launch{configuration};
    // The added space makes the password wrong, which shows that passwords, unlike the address,
    // are not trimmed.
    launch.form.login(demoEmail, QString{" "} + demoPassword);
    ASSERT_TRUE(test::processEventsUntil([&] { return !launch.form.error().isEmpty(); }));
    launch.settle();
    EXPECT_EQ(launch.form.error(), "The email address or the password is wrong.");
    EXPECT_EQ(launch.form.authenticationState(), LogInViewModel::NotAuthenticated);
    // A refused attempt must not be remembered as the last user.
    EXPECT_EQ(configuration.lastLoggedInUsername(), "");

    // The form clears its error before the next try, whose failure must show even though it is the same.
    launch.form.reset();
    // The wait below ends as soon as an error is present, so an old one left standing would make
    // it pass at once.
    EXPECT_EQ(launch.form.error(), "");
    launch.form.login(demoEmail, "wrong again");
    EXPECT_TRUE(test::processEventsUntil([&] { return !launch.form.error().isEmpty(); }));
}

} // namespace
} // namespace qv::cloud::client
