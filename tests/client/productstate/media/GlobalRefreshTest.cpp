#include "tests/client/productstate/media/ProductStateFixture.h"

namespace qv::cloud::client {
namespace {

using namespace testing;

class GlobalRefreshTest : public ProductStateFixture
{
protected:
    GlobalRefreshTest()
    {
        signIn();
        QObject::connect(&refresh, &GlobalRefresh::runningChanged,
                         [this](bool running) { events.push_back(running ? "running" : "ended"); });
        QObject::connect(&refresh, &GlobalRefresh::allowedChanged,
                         [this](bool allowed) { events.push_back(allowed ? "allowed" : "forbidden"); });
        QObject::connect(&refresh, &GlobalRefresh::lastRefreshChanged, [this] { events.push_back("dated"); });
    }

    /// Timers fire in the order in which they are due, so a done timer that runs now fires before this one.
    bool outlastsTheDoneTimer()
    {
        QTimer later;
        later.setSingleShot(true);
        later.start(delays.areWeReallyDone * 2);
        return test::processEventsUntil([&] { return !later.isActive(); }) && refresh.running();
    }

    std::vector<std::string> events;
};

TEST_F(GlobalRefreshTest, RefreshesEverythingOnceAndThenPausesBeforeTheNext)
{
    // The pause begins with this signal.
    QObject::connect(&refresh, &GlobalRefresh::lastRefreshChanged, &refresh, &GlobalRefresh::start);

    refresh.start();
    refresh.start();
    EXPECT_TRUE(mediumUpdates.refreshing());
    EXPECT_EQ(resources.starts, 1);
    EXPECT_EQ(relevant.resets, 1);

    scan.end();
    EXPECT_EQ(ownedCheck.refreshes, 2);
    answerRequests();
    auto const lastAnswer = QDateTime::currentDateTime();

    ASSERT_TRUE(test::processEventsUntil([&] { return refresh.allowed(); }));
    EXPECT_THAT(events, ElementsAre("forbidden", "running", "ended", "dated", "allowed"));
    EXPECT_GE(refresh.lastRefresh(), lastAnswer);
    EXPECT_EQ(scan.refreshes, 1);

    refresh.start();
    EXPECT_EQ(scan.refreshes, 2);
}

TEST_F(GlobalRefreshTest, GoesOnWhileAnyStepSetsOffAnother)
{
    refresh.start();
    EXPECT_TRUE(outlastsTheDoneTimer());
    scan.end();
    answerRequests();

    for (auto* const check : {&installedUpdates, &mediumUpdates, &fullProducts, &players}) {
        check->refresh();
        EXPECT_TRUE(outlastsTheDoneTimer());
        answerRequests();
    }
    ownedCheck.setBusy(true);
    EXPECT_TRUE(outlastsTheDoneTimer());
    ownedCheck.setBusy(false);
    resources.setBusy(true);
    EXPECT_TRUE(outlastsTheDoneTimer());

    resources.setBusy(false);
    EXPECT_FALSE(outlastsTheDoneTimer());
}

} // namespace
} // namespace qv::cloud::client
