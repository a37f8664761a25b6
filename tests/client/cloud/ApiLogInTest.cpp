#include "client/cloud/login/ApiLogIn.h"

#include "client/common/Keychain.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/keyring/PrivateKeyring.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using State = LogInModel::AuthenticationState;

class CloudLogIn : public testing::Test, protected test::MockedHalvexApi
{
protected:
    CloudLogIn() { registerCloudMetaTypes(); }

    void refuse(QString const& message) { Q_EMIT api.loginFailure({HalvexApi::Result::Status::Failure, message, {}}); }

    QString storedToken;
    ApiLogIn logIn{api, [this] { return storedToken; }, [this](QString const& token) { storedToken = token; }};
    test::SignalLog log{logIn};
};

TEST_F(CloudLogIn, DropsRequestsWhileOneIsRunningOrDone)
{
    storedToken = "old";
    EXPECT_CALL(calls, startLogIn(QString{"ada"}, QString{"secret"}));
    logIn.logIn("ada", "secret");
    logIn.logIn("eve", "other");
    logIn.autoLogIn();
    EXPECT_THAT(log.take(), ElementsAre("authenticationStateChanged"));
    EXPECT_EQ(logIn.authenticationState(), State::authenticating);

    Q_EMIT api.loginResult("ada", "secret", "new");
    logIn.logIn("eve", "other");
    EXPECT_THAT(log.take(), ElementsAre("userSuccessfullyLoggedIn", "authenticationStateChanged"));
    EXPECT_EQ(logIn.authenticationState(), State::authenticated);
    EXPECT_EQ(storedToken, "new");
}

TEST_F(CloudLogIn, ResumesOnlyWithAStoredTokenAndKeepsItWhenNoNewOneComes)
{
    logIn.autoLogIn();
    EXPECT_THAT(log.take(), IsEmpty());

    storedToken = "token";
    EXPECT_CALL(calls, startAutoLogIn(storedToken));
    logIn.autoLogIn();
    Q_EMIT api.loginResult({}, {}, {});
    EXPECT_EQ(logIn.authenticationState(), State::authenticated);
    EXPECT_EQ(storedToken, "token");
}

TEST_F(CloudLogIn, ALostSessionShowsItsErrorUntilTheNextLogIn)
{
    Q_EMIT api.loginResult("ada", "secret", "token");
    log.take();

    refuse("expired");
    refuse("expired");
    EXPECT_THAT(log.take(), ElementsAre("errorChanged", "authenticationStateChanged"));
    EXPECT_EQ(logIn.authenticationState(), State::notAuthenticated);
    EXPECT_EQ(logIn.error(), "expired");
    EXPECT_EQ(storedToken, "token");

    Q_EMIT api.loginResult("ada", "secret", "token");
    EXPECT_EQ(logIn.error(), "");
}

TEST(RefreshToken, LivesInTheKeychainWhichMayBeMissing)
{
    test::TemporaryRoot const root;
    setRefreshTokenInKeychain("lost");
    EXPECT_EQ(refreshTokenFromKeychain(), "");

    test::PrivateKeyring const keyring{root / "keyring"};
    EXPECT_EQ(refreshTokenFromKeychain(), "");
    setRefreshTokenInKeychain("tökén");
    EXPECT_EQ(refreshTokenFromKeychain(), "tökén");
    setRefreshTokenInKeychain({});
    EXPECT_EQ(Keychain{"Portavo"}.retrieve("API"), "");
}

} // namespace
} // namespace qv::cloud::client
