/*
 * Tests how the engine base starts operations that are over, or have thrown, before their start
 * returns. Each case runs on a thread of its own, which starts the operation under test, then a
 * second one of the same kind, and at last shuts the engine down. The test thread waits for a flag
 * with a limit and only then compares results and client messages.
 */
#include "productdb/engine/operations/EngineBase.h"

#include "tests/support/Wait.h"
#include "tests/support/products/library/ScanClient.h"

#include <gmock/gmock.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace testing;

// The ways in which a start can end, chosen per case and acted out in startImpl().
enum class Start
{
    EndsAtOnce,
    // Reports its end and then returns an error as well, so the engine hears of the end twice.
    EndsThenFails,
    Throws,
    ThrowsSomethingElse,
};

/// Not derived from std::exception, as a foreign library may throw.
struct Stranger
{
};

/// Does all its work inside its start, on the thread that starts it, as an operation without a thread of its own.
class ImmediateOperation final : public Operation
{
public:
    ImmediateOperation(EngineBase& engine, Start start, eError result)
        : Operation(engine, eOperationProductScan)
        , m_start(start)
        , m_result(result)
    {
    }

private:
    eError startImpl() override
    {
        if (m_start == Start::Throws) {
            throw std::runtime_error("no thread left");
        }
        if (m_start == Start::ThrowsSomethingElse) {
            throw Stranger{};
        }
        onProgress("halfway", nullptr);
        // Ends the operation while the engine is still inside its start, so the operation must
        // already be known there for the client to hear of it.
        onOperationDone(m_result);
        return m_start == Start::EndsThenFails ? ERROR_UNKNOWN : ERROR_NO_ERROR;
    }

    Start m_start;
    eError m_result;
};

/// Everything that a start touches, shared with the thread that starts, so that a start which never returns can be left
/// behind: the test fails instead of hanging.
struct StartRun
{
    EngineBase engine;
    qv::test::ScanClient client;
    unsigned int id = 0;
    eError started = ERROR_UNKNOWN;
    eError next = ERROR_UNKNOWN;
    // Set last by the starting thread. Once it reads true, the plain fields above are written and
    // may be read.
    std::atomic<bool> returned = false;
};

std::vector<eOperationCBEvent> eventsOf(std::vector<qv::test::ScanClient::Message> const& messages)
{
    std::vector<eOperationCBEvent> events;
    for (auto const& message : messages) {
        events.push_back(message.info.event);
    }
    return events;
}

TEST(EngineBase, BooksAnOperationBeforeItStartsSoThatItsClientHearsWhatItReportsAtOnce)
{
    struct Case
    {
        Start start;
        eError result;
        bool wait;
        eError expected;
        std::vector<eOperationCBEvent> events;
    };
    // Without waiting, the caller learns only whether the start worked; with waiting, it gets the
    // result of the operation, as in the second row. In the third row the error of the start
    // outweighs the good result. Either kind of exception becomes ERROR_UNKNOWN, and the client
    // hears nothing.
    std::vector<Case> const cases{
        {Start::EndsAtOnce, ERROR_NO_ERROR, false, ERROR_NO_ERROR, {eEventProgress, eEventFinished}},
        {Start::EndsAtOnce, ERROR_OPERATION_FAILED, true, ERROR_OPERATION_FAILED, {eEventProgress, eEventFinished}},
        {Start::EndsThenFails, ERROR_NO_ERROR, true, ERROR_UNKNOWN, {eEventProgress, eEventFinished}},
        {Start::Throws, ERROR_NO_ERROR, true, ERROR_UNKNOWN, {}},
        {Start::ThrowsSomethingElse, ERROR_NO_ERROR, true, ERROR_UNKNOWN, {}},
    };
    for (auto const& row : cases) {
        SCOPED_TRACE(Message() << "row " << &row - cases.data());
        auto const run = std::make_shared<StartRun>();
        // Captures copies, since a thread left behind outlives this round of the loop and its row.
        std::thread starter([run, row] {
            auto& engine = run->engine;
            run->started = engine.startOperation(
                &run->client, run->id, std::make_shared<ImmediateOperation>(engine, row.start, row.result), row.wait);
            // The books are free again for one of the same kind.
            unsigned int nextId = 0;
            run->next = engine.startOperation(
                nullptr, nextId, std::make_shared<ImmediateOperation>(engine, Start::EndsAtOnce, ERROR_NO_ERROR), true);
            // Comes before the flag, so a shutdown that hangs is caught by the same wait.
            engine.deInit();
            run->returned = true;
        });
        bool const returned = qv::test::waitUntil([&] { return run->returned.load(); });
        // Joining a stuck thread would hang the test, and destroying it unjoined would end the
        // process, so it is detached.
        returned ? starter.join() : starter.detach();
        ASSERT_TRUE(returned) << "the start never returned";
        EXPECT_EQ(run->started, row.expected);
        EXPECT_EQ(run->next, ERROR_NO_ERROR);
        auto const messages = run->client.messages();
        EXPECT_THAT(eventsOf(messages), ElementsAreArray(row.events));
        if (!messages.empty()) {
            // The client is told the operation's own result. In the third row that is
            // ERROR_NO_ERROR, although the start returned ERROR_UNKNOWN.
            EXPECT_EQ(messages.back().error, row.result);
        }
        if (row.expected == ERROR_NO_ERROR) {
            // The ID handed to the caller has to be the one in every message, including those sent
            // before the start returned.
            EXPECT_THAT(messages,
                        Each(Field(&qv::test::ScanClient::Message::info, Field(&tMessageInfo::operationId, run->id))));
        }
    }
}

} // namespace
} // namespace QV::FY3
