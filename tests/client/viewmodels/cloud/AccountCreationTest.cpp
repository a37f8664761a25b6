/*
 * Tests the account creation form and the popup that welcomes a new account. No server takes part:
 * the form's requests are caught from its signal, and the tests pass results straight to the form
 * or the popup's model. The popup's model also asks a volume monitor, here a small fake whose
 * count can be out of date.
 */
#include "client/productstate/media/IVolumeMonitor.h"
#include "client/viewmodels/account/AccountCreationViewModel.h"
#include "client/viewmodels/account/WelcomePopupModel.h"
#include "client/viewmodels/account/WelcomePopupViewModel.h"
#include "client/viewmodels/account/WelcomePopupViewModelConnector.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using Status = HalvexApi::Result::Status;

// Keeps the data of each request that the form sends, so that a test can tell a refused attempt,
// which adds nothing, from a sent one.
class AccountForm : public testing::Test
{
protected:
    AccountForm()
    {
        QObject::connect(&form, &AccountCreationViewModel::accountCreationTriggered,
                         [this](auto const& data) { requests.push_back(data); });
    }

    // The values show what is normalised: the email has outer spaces and capitals, the password
    // has outer spaces that must survive, and the last name is a single space, which still counts
    // as filled in.
    void fillIn()
    {
        form.setEmail(" Ada@Velmora.Example ");
        form.setPassword(" Secret ");
        form.setEulaAccepted(true);
        form.setFirstName("Ada");
        form.setLastName(" ");
    }

    // The order here is the one in which the expectations list their texts: email, password, EULA,
    // first name, last name.
    std::vector<QString> fieldErrors() const
    {
        return {form.errorEmail(), form.errorPassword(), form.errorEulaAccepted(), form.errorFirstName(),
                form.errorLastName()};
    }

    AccountCreationViewModel form;
    std::vector<AccountCreationData> requests;
};

TEST_F(AccountForm, IsSentOnlyWhenComplete)
{
    form.createAccount();
    EXPECT_THAT(fieldErrors(),
                ElementsAre("Please enter your email address", "Please enter a password", "Please accept the EULA",
                            "Please enter your first name", "Please enter your last name"));
    EXPECT_TRUE(form.hasFieldErrors());
    EXPECT_EQ(form.error(), "Please check your input");
    EXPECT_EQ(form.state(), AccountCreationViewModel::IdleState);

    fillIn();
    // `fillIn` accepts the EULA, so this takes it back and leaves one error. The other four from
    // the first attempt must be gone.
    form.setEulaAccepted(false);
    form.createAccount();
    EXPECT_THAT(fieldErrors(), ElementsAre("", "", "Please accept the EULA", "", ""));
    EXPECT_THAT(requests, IsEmpty());

    fillIn();
    form.createAccount();
    // Exactly one request, so neither incomplete attempt was sent. The email is trimmed and in
    // lower case only in the request; the form keeps it as typed.
    EXPECT_THAT(requests, ElementsAre(AccountCreationData{"ada@velmora.example", " Secret ", "Ada", " "}));
    EXPECT_EQ(form.email(), " Ada@Velmora.Example ");
    EXPECT_EQ(form.error(), "");
    EXPECT_EQ(form.state(), AccountCreationViewModel::RunningState);

    // Empties the fields but does not end the running request. Only its result brings the form
    // back to idle.
    form.reset();
    EXPECT_EQ(form.password(), "");
    EXPECT_FALSE(form.hasFieldErrors());
    EXPECT_EQ(form.state(), AccountCreationViewModel::RunningState);

    form.accountCreationResult({Status::Success, {}, {}});
    EXPECT_EQ(form.state(), AccountCreationViewModel::IdleState);
}

TEST_F(AccountForm, ShowsTheServersErrorsAtTheirFields)
{
    HalvexApi::Result refusal{Status::Failure, "Refused", {{"password", "Short"}, {"first_name", "Odd"}}};
    form.accountCreationResult(refusal);
    EXPECT_THAT(fieldErrors(), ElementsAre("", "Short", "", "Odd", ""));

    // Each result replaces the errors of the one before, so "Short" and "Odd" must vanish. Of two
    // entries for the email the later one shows, and a key without a field, such as "country",
    // appears at none.
    refusal.fieldErrors = {{"email", "Older"}, {"last_name", "Long"}, {"country", "Unknown"}};
    refusal.fieldErrors.insert("email", "Newer");
    form.accountCreationResult(refusal);
    EXPECT_THAT(fieldErrors(), ElementsAre("Newer", "", "", "", "Long"));
    EXPECT_TRUE(form.hasFieldErrors());

    // A refusal without field errors clears those still on display and leaves just the general
    // message.
    form.accountCreationResult({Status::Failure, "Offline", {}});
    EXPECT_THAT(fieldErrors(), Each(QString{}));
    EXPECT_FALSE(form.hasFieldErrors());
    EXPECT_EQ(form.error(), "Offline");
}

/// Learns of its media only when it is told to look.
struct IdleVolumeMonitor final : IVolumeMonitor
{
    void start() override {}
    void reset() override {}
    unsigned count() const override { return known; }
    // Until this runs, `count` gives the old number, so a model that counts without checking first
    // is found out.
    void checkAllVolumes() override { known = mounted; }
    void lockVolume(QString const&) override {}
    void unlockVolume(QString const&) override {}

    unsigned mounted = 0;
    unsigned known = 0;
};

TEST(WelcomePopup, GreetsANewAccountThatCameWithoutAMedium)
{
    IdleVolumeMonitor volumes;
    WelcomePopupModel model{volumes};
    WelcomePopupViewModel popup;
    WelcomePopupViewModelConnector const connector{popup, model};

    // A failed creation must not greet, even though no medium is present.
    model.onAccountCreationResult({Status::Failure, {}, {}});
    // One medium is mounted while the monitor still knows of 0. The popup stays away only if the
    // model has the volumes checked before it counts them.
    volumes.mounted = 1;
    model.onAccountCreationResult({Status::Success, {}, {}});
    EXPECT_FALSE(popup.popupEnabled());

    // Now the monitor still knows of 1 while 0 are mounted, so the greeting again depends on a new
    // check.
    volumes.mounted = 0;
    model.onAccountCreationResult({Status::Success, {}, {}});
    EXPECT_TRUE(popup.popupEnabled());
}

} // namespace
} // namespace qv::cloud::client
