/*
 * Checks that SDKTaskCanceler cancels the tasks added to it that are still running, using a fake
 * task handle. Copies of a handle share one state, so a test can end a task or count its
 * cancellations through its own copy after handing the task over.
 */
#include "client/cloud/api/SDKTaskCanceler.h"

#include <gmock/gmock.h>

#include <optional>

namespace qv::cloud::client {
namespace {

/// A handle whose task ends when the test says so, or when it is cancelled.
class Task
{
public:
    bool hasOnDoneCallback() const { return static_cast<bool>(m_state->onDone); }

    void setOnDoneCallback(std::function<void()> callback) const
    {
        m_state->onDone = std::move(callback);
        // A callback set after the end runs at once, within this call; otherwise it would never
        // run.
        if (m_state->ended) {
            m_state->onDone();
        }
    }

    void cancel() const
    {
        ++m_state->cancellations;
        // The callback runs before cancel() returns, so whoever cancels must cope with it in the
        // middle of the call.
        end();
    }

    void end() const
    {
        m_state->ended = true;
        if (m_state->onDone) {
            m_state->onDone();
        }
    }

    int cancellations() const { return m_state->cancellations; }

private:
    struct State
    {
        std::function<void()> onDone;
        bool ended = false;
        int cancellations = 0;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST(SDKTaskCanceler, CancelsEachRunningTaskOnce)
{
    Task const endedBefore;
    Task const endedSince;
    Task const running;
    endedBefore.end();

    SDKTaskCanceler canceler;
    for (auto const& task : {endedBefore, endedSince, running}) {
        canceler.add(task);
    }
    EXPECT_THROW(canceler.add(running), std::invalid_argument);
    endedSince.end();
    canceler.cancelAll();
    // The second call must find nothing left to cancel, which keeps the count at 1.
    canceler.cancelAll();

    EXPECT_EQ(endedBefore.cancellations(), 0);
    EXPECT_EQ(endedSince.cancellations(), 0);
    EXPECT_EQ(running.cancellations(), 1);
}

TEST(SDKTaskCanceler, OnceClosedCancelsLateTasksToo)
{
    Task const early;
    Task const late;
    SDKTaskCanceler canceler;
    canceler.add(early);
    canceler.close();
    canceler.add(late);

    EXPECT_EQ(early.cancellations(), 1);
    EXPECT_EQ(late.cancellations(), 1);
}

TEST(SDKTaskCanceler, ATaskThatOutlivesItsCancelerDoesNotTouchTheNextOne)
{
    Task const late;
    Task const running;
    std::optional<SDKTaskCanceler> canceler{std::in_place};
    canceler->add(late);

    // The same address and the same tag, which a dangling callback would remove.
    canceler.emplace();
    canceler->add(running);
    // Runs whatever callback the first canceler left behind. If that removed the entry of running,
    // cancelAll() would miss it and its count would stay 0.
    late.end();
    canceler->cancelAll();

    EXPECT_EQ(late.cancellations(), 0);
    EXPECT_EQ(running.cancellations(), 1);
}

} // namespace
} // namespace qv::cloud::client
