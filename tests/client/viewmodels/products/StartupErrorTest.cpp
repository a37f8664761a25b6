/*
 * Checks how the startup error view model follows two sources, the application's location and the
 * helper tool's installation. The fakes hold a plain value that the connector can read, and the
 * helper tool also announces each change by signal. A read-only location takes precedence over the
 * helper tool. The signal log shows which properties were reported as changed, and in what order.
 */
#include "client/viewmodels/startup/StartupErrorViewModelConnector.h"

#include "client/common/ApplicationLocationCheck.h"
#include "client/common/HelperToolInstallCheck.h"
#include "client/viewmodels/startup/StartupErrorViewModel.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;

struct Location : ApplicationLocationCheck
{
    ApplicationLocationStatus status() const override { return value; }

    ApplicationLocationStatus value = ApplicationLocationStatus::Writable;
};

struct HelperTool : HelperToolInstallCheck
{
    HelperToolInstallStatus status() const override { return value; }
    void retryInstallation() override { become(HelperToolInstallStatus::Checking); }

    // The value is stored before the signal goes out, so that a slot which asks for status() gets
    // the same answer as the signal's argument.
    void become(HelperToolInstallStatus status)
    {
        value = status;
        Q_EMIT helperToolInstallStatusChanged(status);
    }

    HelperToolInstallStatus value = HelperToolInstallStatus::Checking;
};

TEST(StartupError, FollowsTheHelperToolFromRefusalToInstallation)
{
    Location const location;
    HelperTool helperTool;
    StartupErrorViewModel viewModel;
    StartupErrorViewModelConnector const connector{viewModel, location, helperTool};
    // Created after the connector, so the log leaves out what the connector's own setup emitted.
    test::SignalLog emitted{viewModel};
    EXPECT_EQ(viewModel.errorType(), StartupErrorViewModel::HelperToolErrorType);
    EXPECT_EQ(viewModel.title(), "Permission required");

    helperTool.become(HelperToolInstallStatus::NotInstalled);
    EXPECT_EQ(viewModel.title(), "Permission denied");
    // Both states are helper tool errors, so the type does not change and is not announced.
    EXPECT_THAT(emitted.take(), ElementsAre("titleChanged", "messageChanged"));

    // As the window's bindings do, read from within the signal.
    QString titleOnceCleared = "not read";
    // The title must already be empty when the first of the three signals arrives, or a binding
    // would show an old title without an error.
    QObject::connect(&viewModel, &StartupErrorViewModel::errorTypeChanged,
                     [&] { titleOnceCleared = viewModel.title(); });
    helperTool.become(HelperToolInstallStatus::Current);
    EXPECT_EQ(viewModel.errorType(), StartupErrorViewModel::NoneErrorType);
    EXPECT_EQ(titleOnceCleared, "");
    EXPECT_THAT(emitted.take(), ElementsAre("errorTypeChanged", "titleChanged", "messageChanged"));
}

TEST(StartupError, AReadOnlyLocationHidesWhateverTheHelperToolDoes)
{
    Location location;
    location.value = ApplicationLocationStatus::ReadOnly;
    HelperTool helperTool;
    StartupErrorViewModel viewModel;
    StartupErrorViewModelConnector const connector{viewModel, location, helperTool};
    test::SignalLog emitted{viewModel};

    // Neither the refusal nor the success may emit anything, as the location error stays.
    helperTool.become(HelperToolInstallStatus::NotInstalled);
    helperTool.become(HelperToolInstallStatus::Current);

    EXPECT_EQ(viewModel.errorType(), StartupErrorViewModel::AppLocationErrorType);
    EXPECT_THAT(emitted.take(), testing::IsEmpty());
}

} // namespace
} // namespace qv::cloud::client
