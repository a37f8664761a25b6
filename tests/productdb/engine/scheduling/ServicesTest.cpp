#include "platform/Thread.h"
#include "productdb/engine/scheduling/Network.h"
#include "productdb/engine/scheduling/Task.h"
#include "productdb/engine/scheduling/TaskScheduler.h"
#include "tests/support/Wait.h"

#include <gmock/gmock.h>

#include <array>
#include <future>

namespace QV::FY3 {
namespace {

struct PostingTask : Task
{
    using Task::post;
};

TEST(TaskScheduler, GrowsByOneThreadPerTaskAndStopsOnlyWithoutTasks)
{
    auto& scheduler = TaskScheduler::get();
    std::array<Task, 5> tasks;
    EXPECT_FALSE(tasks[0].init());
    EXPECT_EQ(scheduler.deInit(), eServiceNotStarted);

    ASSERT_EQ(scheduler.init(4), eServiceOk);
    EXPECT_EQ(scheduler.init(4), eServiceAlreadyStarted);
    EXPECT_TRUE(tasks[0].init());
    EXPECT_FALSE(tasks[0].init());
    EXPECT_EQ(scheduler.getNumThreads(), 2U);

    for (auto& task : tasks) {
        task.init();
    }
    EXPECT_EQ(scheduler.getNumThreads(), 4U);
    EXPECT_EQ(scheduler.deInit(), eServiceTasksRegistered);

    for (auto& task : tasks) {
        task.deInit();
    }
    EXPECT_EQ(scheduler.deInit(), eServiceOk);
}

TEST(TaskScheduler, KeepsItsOnlyWorkerAfterAHandlerThrowsAndAfterARestart)
{
    auto& scheduler = TaskScheduler::get();
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(scheduler.init(0), eServiceOk);
        std::promise<std::string> threadName;
        PostingTask task;
        ASSERT_TRUE(task.init());
        EXPECT_EQ(scheduler.getNumThreads(), 1U);

        task.post([] { throw std::runtime_error("broken"); });
        task.post([&] { threadName.set_value(qv::platform::currentThreadName()); });

        auto answer = threadName.get_future();
        ASSERT_EQ(answer.wait_for(qv::test::deadline), std::future_status::ready);
        EXPECT_THAT(answer.get(), testing::StartsWith("FY3 TaskSched"));
        task.deInit();
        EXPECT_EQ(scheduler.deInit(), eServiceOk);
    }
}

TEST(Network, ForgetsTheUserAgentButNotTheProxyWhenItStops)
{
    auto& network = Network::get();
    ASSERT_EQ(network.init(4), eServiceOk);
    EXPECT_EQ(network.init(4), eServiceAlreadyStarted);
    network.setUserAgent("agent");
    network.setProxy("proxy", 8080);

    EXPECT_EQ(network.deInit(), eServiceOk);
    EXPECT_EQ(network.deInit(), eServiceNotStarted);
    EXPECT_EQ(network.getUserAgent(), "");
    EXPECT_EQ(network.getProxy().host, "proxy");
}

} // namespace
} // namespace QV::FY3
