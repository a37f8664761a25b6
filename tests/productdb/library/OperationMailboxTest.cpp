#include "productdb/library/OperationMailbox.h"

#include "tests/support/products/library/ScanClient.h"

#include <gmock/gmock.h>

namespace QV::PA {
namespace {

using namespace testing;
using qv::test::ScanClient;

class Mailbox : public Test
{
protected:
    /// `during` runs while the start call is under way.
    eError start(
        ClientBase* recipient, unsigned int operation, std::function<void()> const& during = [] {},
        eError result = ERROR_NO_ERROR)
    {
        return mailbox.startOperation(recipient, [&](unsigned int& id) {
            id = operation;
            during();
            return result;
        });
    }

    void post(unsigned int operation, std::string const& text, eOperationCBEvent event = eEventProgress)
    {
        OperationData data;
        data.text = text;
        mailbox.post({operation, eOperationProductScan, event}, ERROR_NO_ERROR, data);
    }

    std::vector<std::string> received() const
    {
        std::vector<std::string> texts;
        for (auto const& message : client.messages()) {
            texts.push_back(message.data.text);
        }
        return texts;
    }

    OperationMailbox mailbox;
    ScanClient client;
};

TEST_F(Mailbox, DeliversOldestFirstUntilAnOperationHasFinished)
{
    start(&client, 1);
    start(&client, 2);
    start(nullptr, 3);
    post(2, "first");
    post(1, "second", eEventFinished);
    post(1, "after the end");
    post(3, "for nobody");
    post(4, "unknown");
    post(2, "third");
    EXPECT_THAT(received(), IsEmpty());

    mailbox.deliver();
    start(&client, 4);
    mailbox.deliver();
    EXPECT_THAT(received(), ElementsAre("first", "second", "third"));
}

TEST_F(Mailbox, KeepsTheMessagesOfAnOperationThatEndsBeforeItsStartReturns)
{
    start(&client, 1);
    start(&client, 2, [&] {
        post(2, "progress");
        post(1, "other");
        mailbox.deliver();
        post(2, "end", eEventFinished);
        mailbox.deliver();
    });
    EXPECT_THAT(received(), ElementsAre("other"));

    mailbox.deliver();
    EXPECT_THAT(received(), ElementsAre("other", "progress", "end"));
}

TEST_F(Mailbox, DeliversNothingForAStartThatFailed)
{
    EXPECT_EQ(start(
                  &client, 1, [&] { post(1, "stray"); }, ERROR_ENGINE_BUSY),
              ERROR_ENGINE_BUSY);
    mailbox.deliver();
    EXPECT_THAT(received(), IsEmpty());
}

TEST_F(Mailbox, LetsAClientStartTheNextOperationFromItsHandler)
{
    struct Chaining : ScanClient
    {
        void onPAOperationMsg(tMessageInfo const&, eError, OperationData const&) override { next(); }
        std::function<void()> next;
    } chaining;
    chaining.next = [&] { start(&client, 2, [&] { post(2, "next", eEventFinished); }); };
    start(&chaining, 1);
    post(1, "end", eEventFinished);

    mailbox.deliver();
    mailbox.deliver();
    EXPECT_THAT(received(), ElementsAre("next"));
}

} // namespace
} // namespace QV::PA
