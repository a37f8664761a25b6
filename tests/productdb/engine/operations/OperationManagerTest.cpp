#include "productdb/engine/operations/OperationManager.h"

#include "productdb/engine/operations/EngineClient.h"
#include "productdb/engine/scheduling/TaskScheduler.h"

#include <gmock/gmock.h>

namespace QV::FY3 {
namespace {

using namespace testing;

constexpr unsigned int abortedResult = 23;

/// Runs until it is aborted. Two of the same subject are equal.
class EndlessOperation final : public Operation2
{
public:
    explicit EndlessOperation(int subject)
        : Operation2(eTypeProductResourceScan)
        , m_subject(subject)
    {
    }

    bool operator==(Operation2 const& other) const override
    {
        return dynamic_cast<EndlessOperation const&>(other).m_subject == m_subject;
    }

private:
    void onStartImpl() override {}
    void onPauseImpl() override {}
    void onResumeImpl() override {}
    void onAbortImpl() override { onOperationDone(abortedResult, {}, false); }

    int m_subject;
};

struct Definition final : OperationDefinition
{
    explicit Definition(int about)
        : subject(about)
    {
    }

    std::shared_ptr<Operation2> createOperation() const override
    {
        auto operation = std::make_shared<EndlessOperation>(subject);
        created = operation;
        return operation;
    }

    int subject;
    mutable std::weak_ptr<Operation2> created;
};

/// Read `messages` only once the operations have drained.
struct Listener final : OperationManager::Client
{
    void onOperationMsg(OperationManager::tOperationInfo, Operation2::eMessage message, unsigned int value,
                        Operation2::tMessageData const&) override
    {
        messages.emplace_back(message, value);
    }

    std::vector<std::pair<Operation2::eMessage, unsigned int>> messages;
};

class Operations : public Test
{
protected:
    Operations()
    {
        EXPECT_EQ(TaskScheduler::get().init(4), eServiceOk);
        manager.markInitialized();
    }

    ~Operations() override
    {
        manager.deInit();
        TaskScheduler::get().deInit();
    }

    OperationManager& manager = OperationManager::get();
    Listener first;
    Listener second;
    std::uint32_t id = 0;
};

TEST_F(Operations, TellTheirClientAndTheGlobalOnesEachMessageOnceAndInOrder)
{
    ASSERT_EQ(manager.addGlobalClient(&second), eResultOk);
    EXPECT_EQ(manager.addGlobalClient(&second), eResultInvalidArgument);
    auto const wholeLife = ElementsAre(Pair(Operation2::eMessageStateChanged, Operation2::eStateRunning),
                                       Pair(Operation2::eMessageDone, abortedResult),
                                       Pair(Operation2::eMessageStateChanged, Operation2::eStateIdle));

    ASSERT_EQ(manager.startOperation(&first, Definition(1), id), eResultOk);
    manager.reset();
    EXPECT_THAT(first.messages, wholeLife);
    EXPECT_THAT(std::exchange(second.messages, {}), wholeLife);

    ASSERT_EQ(manager.startOperation(&second, Definition(1), id), eResultOk);
    manager.reset();
    EXPECT_THAT(second.messages, wholeLife);
}

TEST_F(Operations, AreSharedByEqualRequestsAndAbortedByTheirLastClient)
{
    Definition const definition(1);
    ASSERT_EQ(manager.startOperation(&first, definition, id), eResultOk);
    auto const operation = definition.created.lock();
    EXPECT_EQ(operation->start(), eResultAlreadyStarted);

    std::uint32_t joined = 0;
    EXPECT_EQ(manager.abortOperation(&second, id, true), eResultInvalidRequest);
    EXPECT_EQ(manager.startOperation(&second, Definition(1), joined), eResultOk);
    EXPECT_EQ(joined, id);
    EXPECT_EQ(manager.startOperation(&second, Definition(1), joined), eResultInvalidRequest);

    EXPECT_EQ(manager.abortOperation(&first, id, true), eResultOk);
    EXPECT_NE(operation->getState(), Operation2::eStateIdle);
    EXPECT_EQ(manager.abortOperation(&second, id, true), eResultOk);
    EXPECT_EQ(operation->abort(true), eResultInvalidRequest);
    EXPECT_EQ(manager.abortOperation(&second, id, true), eResultInvalidArgument);

    EXPECT_EQ(manager.startOperation(&second, Definition(1), joined), eResultOk);
    EXPECT_NE(joined, id);
}

TEST_F(Operations, LeaveTheSchedulerFreeToStopHoweverBusyTheirStrandsAre)
{
    ASSERT_EQ(manager.addGlobalClient(&first), eResultOk);
    for (int subject = 0; subject < 50; ++subject) {
        Definition const definition(subject);
        ASSERT_EQ(manager.startOperation(&first, definition, id), eResultOk);
        // An error takes the operation off the running list while it is still at work.
        definition.created.lock()->sendMessage(Operation2::eMessageError, 1);
    }
    manager.deInit();

    EXPECT_EQ(TaskScheduler::get().deInit(), eServiceOk);
    EXPECT_EQ(manager.startOperation(&first, Definition(1), id), eResultInvalidRequest);
    EXPECT_EQ(manager.addGlobalClient(&first), eResultInvalidRequest);
}

TEST_F(Operations, CannotStartWithoutAClientOrAScheduler)
{
    EXPECT_EQ(manager.startOperation(nullptr, Definition(1), id), eResultInvalidArgument);
    TaskScheduler::get().deInit();
    EXPECT_EQ(manager.startOperation(&first, Definition(1), id), eResultInvalidRequest);
    EXPECT_EQ(id, 0U);
}

struct Converter final : EngineClient
{
    void forwardOperationMessage(PA::tMessageInfo const& info, PA::eError error, PA::OperationData const& data) override
    {
        forwarded = {info.event, error, data.code, data.text};
    }

    using Result = std::optional<std::tuple<PA::eOperationCBEvent, PA::eError, int, std::string>>;
    Result forwarded;
};

TEST(EngineClient, TurnsOperationMessagesIntoThoseOfTheLibrary)
{
    auto const withStack = std::make_shared<PA::MessageData>();
    withStack->errorStack.emplace().entries = {{1, "cause"}, {42, "effect"}};

    struct Case
    {
        Operation2::eMessage message;
        unsigned int value;
        Operation2::tMessageData data;
        Converter::Result expected;
    };
    for (auto const& [message, value, data, expected] : std::vector<Case>{
             {Operation2::eMessageStateChanged, 2, {}, std::nullopt},
             {Operation2::eMessageStateChanged, 4, {}, {{PA::eEventProgress, PA::ERROR_NO_ERROR, 0, ""}}},
             {Operation2::eMessageStateChanged, 5, {}, {{PA::eEventPaused, PA::ERROR_NO_ERROR, 0, ""}}},
             {Operation2::eMessageDone, 5, {}, {{PA::eEventFinished, PA::ERROR_NO_ERROR, 0, ""}}},
             {Operation2::eMessageError, 0, {}, {{PA::eEventFinished, PA::ERROR_UNKNOWN, 0, ""}}},
             {Operation2::eMessageError, 10, {}, {{PA::eEventFinished, PA::ERROR_INSTALL_GENERAL, 10, ""}}},
             {Operation2::eMessageError, 11, {}, {{PA::eEventFinished, PA::ERROR_UNKNOWN, 11, ""}}},
             {Operation2::eMessageError, 5, withStack, {{PA::eEventFinished, PA::ERROR_ENGINE_BUSY, 42, "effect"}}},
         }) {
        Converter converter;
        converter.onOperationMsg({1, Operation2::eTypeProductResourceScan}, message, value, data);
        EXPECT_EQ(converter.forwarded, expected) << message << ' ' << value;
    }
}

} // namespace
} // namespace QV::FY3
