/*
 * Leads the scene through what a user meets before the library: startup errors, the welcome, the
 * self-update, signing in and creating an account. Tests set the view models' states, then act by
 * key or click and check which screen shows, what it says and which requests go out. Two further
 * tests reach into the library to check properties of the whole scene: that its texts follow the
 * language and that its object names are unique and lasting.
 */
#include "tests/client/shell/qml/SceneFixture.h"

#include "tests/client/shell/qml/SystemOpener.h"

#include <QTranslator>

#include <map>

namespace qv::cloud::client {

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

class Entrance : public SceneFixture
{
protected:
    QStringList visibleScreens() const
    {
        // Lists the candidates in a fixed order and drops the hidden ones. A comparison with a
        // single name therefore also proves that the other five are not shown.
        QStringList screens{"startupErrorScreen", "welcomeScreen",       "selfUpdateScreen",
                            "signInForm",         "accountCreationForm", "libraryScreen"};
        screens.erase(std::remove_if(screens.begin(), screens.end(), [this](auto& name) { return !isShown(name); }),
                      screens.end());
        return screens;
    }
};

TEST_F(Entrance, ShowsOneScreenAtATimeByPriority)
{
    record(models.startupError, &StartupErrorViewModel::retryInstallHelperTool, "retry");

    models.startupError.setError(StartupErrorViewModel::AppLocationErrorType, "Read-only", "Move it.");
    EXPECT_THAT(visibleScreens(), ElementsAre("startupErrorScreen"));
    EXPECT_THAT(texts(), IsSupersetOf({"Read-only", "Move it."}));
    // This kind of error cannot be retried, so Return must not trigger the retry that the helper
    // tool's error offers below.
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), IsEmpty());

    models.startupError.setError(StartupErrorViewModel::HelperToolErrorType, "Denied", "Try again.");
    click("retryHelperToolButton");
    EXPECT_THAT(takeRequests(), ElementsAre("retry"));

    // From here each step removes one reason to wait, and the next screen in line takes over:
    // welcome, self-update, sign-in, library.
    models.startupError.setError(StartupErrorViewModel::NoneErrorType, {}, {});
    EXPECT_THAT(visibleScreens(), ElementsAre("welcomeScreen"));
    press(Qt::Key_Return);
    EXPECT_THAT(visibleScreens(), ElementsAre("selfUpdateScreen"));
    models.selfUpdate.setUpToDate(true);
    EXPECT_THAT(visibleScreens(), ElementsAre("signInForm"));
    models.login.setAuthenticationState(LogInViewModel::Authenticated);
    EXPECT_THAT(visibleScreens(), ElementsAre("libraryScreen"));
}

TEST_F(Entrance, SelfUpdateOffersRetryOnlyAfterAFailure)
{
    record(models.selfUpdate, &SelfUpdateViewModel::retryRequested, "retry");
    models.preferences.setHideWelcomeScreen(true);
    // As a float, 0.29 is slightly less than its decimal value, and a hundred times it is about
    // 28.999999. The text has to round, since cutting off the decimals would show 28%.
    models.selfUpdate.setProgress(0.29f);
    EXPECT_THAT(texts(), Contains("29%"));
    EXPECT_FALSE(isVisible("retrySelfUpdateButton"));

    models.selfUpdate.setError("See <a href='https://velmora.example'>our website</a>.");
    click("retrySelfUpdateButton");
    EXPECT_THAT(takeRequests(), ElementsAre("retry"));
}

TEST_F(Entrance, SignsInByKeyboardAndForgetsThePassword)
{
    record(models.login, &LogInViewModel::logInTriggered, "in");
    record(models.login, &LogInViewModel::logOutTriggered, "out");
    reachSignIn();

    type("ada@velmora.example");
    // In the address field Return only moves on to the password. The request goes out with the
    // Return after that.
    press(Qt::Key_Return);
    type("wrong");
    EXPECT_EQ(view->activeFocusItem()->property("displayText").toString(), "•••••");
    press(Qt::Key_Return);
    models.login.setAuthenticationState(LogInViewModel::Authenticating);
    // While an attempt is under way, another Return must not send a second one.
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), ElementsAre("in|ada@velmora.example|wrong"));

    models.login.setAuthenticationState(LogInViewModel::NotAuthenticated);
    // The angle brackets have to appear as typed. Read as markup, "<network error>" would vanish
    // from the message.
    models.login.setError("Type: <network error> Message: down");
    EXPECT_THAT(texts(), Contains("Type: <network error> Message: down"));
    // Typed without a click or a deletion: after the failure the focus is in the password field
    // and the old entry gives way, or the request below would carry "wrongright".
    type("right");
    press(Qt::Key_Return);
    EXPECT_FALSE(isVisible("signInError"));

    models.login.setAuthenticationState(LogInViewModel::Authenticated);
    EXPECT_EQ(named("signInPasswordField").property("text").toString(), "");
    click("signOutButton");
    EXPECT_THAT(takeRequests(), ElementsAre("in|ada@velmora.example|right", "out"));
}

TEST_F(Entrance, AsksAReturningUserOnlyForThePassword)
{
    record(models.login, &LogInViewModel::logInTriggered, "in");
    models.preferences.setLastLoggedInUsername("ada@velmora.example");
    reachSignIn();

    type("secret");
    // Key_Enter is the key on the number pad, which Qt tells apart from Key_Return, so a form has
    // to handle both.
    press(Qt::Key_Enter);
    EXPECT_THAT(takeRequests(), ElementsAre("in|ada@velmora.example|secret"));
}

TEST_F(Entrance, CreatesAnAccountAndEmptiesTheFormWhenItIsLeft)
{
    QStringList sent;
    // Connected by hand because the signal carries a structure, whose fields are compared one by
    // one.
    QObject::connect(&models.accountCreation, &AccountCreationViewModel::accountCreationTriggered,
                     [&](AccountCreationData const& data) {
                         sent << data.firstName << data.lastName << data.email << data.password;
                     });
    reachSignIn();
    click("showAccountCreationButton");
    // Return on the untouched form has to name every omission together and send nothing.
    press(Qt::Key_Return);
    EXPECT_THAT(texts(), IsSupersetOf({"Please enter your first name", "Please enter your last name",
                                       "Please enter your email address", "Please enter a password",
                                       "Please accept the EULA", "Please check your input"}));

    for (auto const* value : {"Ada", "Byron", "ada@velmora.example", "secret"}) {
        type(value);
        press(Qt::Key_Tab);
    }
    // The Tab after the fourth value has reached the EULA option, which Space ticks. The second
    // Return must not send the form again, which would leave eight entries in sent instead of
    // four.
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_THAT(sent, ElementsAre("Ada", "Byron", "ada@velmora.example", "secret"));

    models.login.setAuthenticationState(LogInViewModel::Authenticated);
    EXPECT_EQ(named("accountPasswordField").property("text").toString(), "");
    EXPECT_FALSE(named("accountEulaOption").property("checked").toBool());
    // Signing out leads back to the sign-in form, not to the account form that was open before.
    models.login.setAuthenticationState(LogInViewModel::NotAuthenticated);
    EXPECT_THAT(visibleScreens(), ElementsAre("signInForm"));
}

TEST_F(Entrance, OurOwnLinksOpenInTheBrowser)
{
    SystemOpener opener;
    models.preferences.setHideWelcomeScreen(true);
    models.selfUpdate.setError("Please go to <a href=\"https://www.velmora.example/portavo\">our website</a>.");
    clickLink("https://www.velmora.example/portavo");
    reachSignIn();
    click("showAccountCreationButton");
    clickButton("Read");
    EXPECT_THAT(opener.takeOpened(),
                ElementsAre("https://www.velmora.example/portavo", "https://www.velmora.example/eula"));
}

TEST_F(Entrance, EveryTextFollowsAChangeOfLanguage)
{
    struct Brackets : QTranslator
    {
        // A translator that has loaded no file counts as empty, and installTranslator() then
        // announces no change of language.
        bool isEmpty() const override { return false; }
        QString translate(char const*, char const* text, char const*, int) const override
        {
            return '[' + QString::fromUtf8(text) + ']';
        }
    } translator;

    reachLibrary();
    notInstalled.set({product(1, "Sivort")});
    // Opens the preferences on top, so that a dialog's texts are checked along with the library's.
    models.preferences.showPreferences();
    settle();
    QCoreApplication::installTranslator(&translator);
    models.i18n.retranslateUI();

    // A translated text now begins with "[", so one that begins with a letter has missed the
    // change. Only the names of the application and of the product may do so.
    auto const untranslated = texts().filter(QRegularExpression("^[A-Za-z]"));
    EXPECT_THAT(untranslated, testing::UnorderedElementsAre("Portavo", "Sivort"));
}

// The automation server makes a keyword of each name once, and refuses one that it has seen. Screens and dialogs add
// theirs when they are made, but a name never moves to another object.
TEST_F(Entrance, NamesEachObjectOnceAndForGood)
{
    auto const namedObjects = [this] {
        // A multimap keeps duplicates, where a map would silently drop the second holder of a
        // name.
        std::multimap<QString, QObject const*> named;
        for (auto const& name : backend.keys()) {
            named.emplace(name, qvariant_cast<QObject*>(backend.value(name)));
        }
        // The pattern matches any name of at least one character, so objects without a name are
        // left out.
        for (auto const* object : view->rootObject()->findChildren<QObject*>(QRegularExpression("."))) {
            named.emplace(object->objectName(), object);
        }
        return named;
    };
    auto const expectEachNameOnce = [](auto const& named) {
        for (auto const& [name, object] : named) {
            EXPECT_EQ(named.count(name), 1U) << name.toStdString();
        }
    };
    auto const atLoad = namedObjects();
    expectEachNameOnce(atLoad);

    reachLibrary();
    notInstalled.set({product(1, "Sivort"), product(2, "Tambrel")});
    clickButton("Sivort");
    // Whatever is made on demand, dialogs within dialogs included.
    for (auto madeMore = true; madeMore;) {
        madeMore = false;
        for (auto* object : view->rootObject()->findChildren<QObject*>()) {
            if (auto const needed = object->property("needed"); needed.isValid() && !needed.toBool()) {
                object->setProperty("needed", true);
                madeMore = true;
            }
        }
    }
    auto const afterAll = namedObjects();
    expectEachNameOnce(afterAll);
    // Names may be added after loading, but those from the start must still exist and point to the
    // same objects.
    for (auto const& [name, object] : atLoad) {
        auto const now = afterAll.find(name);
        ASSERT_NE(now, afterAll.end()) << name.toStdString();
        EXPECT_EQ(now->second, object) << name.toStdString();
    }
}

} // namespace

} // namespace qv::cloud::client
