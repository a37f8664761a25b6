#include "tests/sdk/HeldSteps.h"

#include <gtest/gtest.h>
#include <pplx/pplxtasks.h>
#include <pplx/threadpool.h>

#include <memory>
#include <mutex>
#include <vector>

namespace qv::cloud::sdk {

namespace {

// The task library's interface has no virtual destructor; the shared pointers that hold the scheduler delete it as
// what it is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Scheduler final : public pplx::scheduler_interface
{
public:
    void schedule(pplx::TaskProc_t step, void* argument) override
    {
        {
            std::scoped_lock const lock{m_mutex};
            if (m_holding) {
                m_held.push_back({step, argument});
                return;
            }
        }
        handOn({step, argument});
    }

    void hold()
    {
        std::scoped_lock const lock{m_mutex};
        m_holding = true;
    }

    void release()
    {
        std::vector<Step> held;
        {
            std::scoped_lock const lock{m_mutex};
            m_holding = false;
            held.swap(m_held);
        }
        for (auto const& step : held) {
            handOn(step);
        }
    }

private:
    struct Step
    {
        pplx::TaskProc_t run;
        void* argument;
    };

    static void handOn(Step step)
    {
        crossplat::threadpool::shared_instance().service().post([step] { step.run(step.argument); });
    }

    std::mutex m_mutex;
    bool m_holding = false;
    std::vector<Step> m_held;
};
#pragma GCC diagnostic pop

/// Sets up the scheduler before the first test, and so before the first task.
class SchedulerSetUp final : public testing::Environment
{
public:
    void SetUp() override { pplx::set_ambient_scheduler(scheduler); }

    std::shared_ptr<Scheduler> const scheduler = std::make_shared<Scheduler>();
};

// GoogleTest owns it, and ends it after the last test.
auto* const schedulerSetUp = static_cast<SchedulerSetUp*>(testing::AddGlobalTestEnvironment(new SchedulerSetUp));

} // namespace

HeldSteps::~HeldSteps()
{
    release();
}

void HeldSteps::hold() const
{
    schedulerSetUp->scheduler->hold();
}

void HeldSteps::release() const
{
    schedulerSetUp->scheduler->release();
}

} // namespace qv::cloud::sdk
