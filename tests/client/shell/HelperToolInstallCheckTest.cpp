/*
 * Lets the real check look at a test helper and compares the statuses it reports. The refusal file
 * makes a request for permission fail, which shows whether one was made.
 */
#include "client/shell/startup/RealHelperToolInstallCheck.h"

#include "platform/service/Blessing.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/qt/Events.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using Status = HelperToolInstallStatus;
using testing::ElementsAre;

struct HelperCheck : testing::Test
{
    HelperCheck()
    {
        QObject::connect(&check, &HelperToolInstallCheck::helperToolInstallStatusChanged,
                         [this](Status status) { changes.push_back(status); });
    }

    // Returns the changes since the last run and empties the list, once the status has left
    // Checking.
    std::vector<Status> run()
    {
        check.retryInstallation();
        EXPECT_TRUE(test::processEventsUntil([this] { return check.status() != Status::Checking; }));
        return std::exchange(changes, {});
    }

    test::TemporaryRoot const root;
    test::BlessedHelper const helper;
    RealHelperToolInstallCheck check;
    std::vector<Status> changes;
};

TEST_F(HelperCheck, AsksForNoPermissionWhileTheHelperIsCurrent)
{
    // A request would be refused now, so reaching Current shows that none was needed.
    test::writeFile(platform::authorizationRefusalFile(), "");

    EXPECT_THAT(run(), ElementsAre(Status::Current));
}

TEST_F(HelperCheck, InstallsAMissingHelperOnceTheUserAllowsIt)
{
    remove(helper.service().executable());
    test::writeFile(platform::authorizationRefusalFile(), "");
    EXPECT_THAT(run(), ElementsAre(Status::NotInstalled));

    remove(platform::authorizationRefusalFile());
    // This run starts from NotInstalled, so the step to Checking is a change and is reported too.
    EXPECT_THAT(run(), ElementsAre(Status::Checking, Status::Current));
}

} // namespace
} // namespace qv::cloud::client
