/*
 * Tests how the connector carries changelog requests from the view model to the API and answers
 * back. The tests ask through the view model, expect calls on the mock, and emit the API's result
 * signals themselves, which lets answers arrive late, out of order or for another range.
 */
#include "client/common/Conversions.h"
#include "client/viewmodels/changelog/ChangelogConnector.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::_;
using enum ChangelogViewModel::State;
using Shown = std::pair<ChangelogViewModel::State, QString>;

constexpr auto first = commons::toUPID("11111111-1111-1111-1111-111111111111");
constexpr auto second = commons::toUPID("22222222-2222-2222-2222-222222222222");
constexpr commons::VersionNumber upTo{2, 1, 0};

class Changelog : public testing::Test, protected test::MockedHalvexApi
{
protected:
    // The text "2.1" must reach the API as version 2.1.0, which is `upTo`.
    void ask(commons::UPID const& upid) { viewModel.retrieveChangelog(toQString(upid), "", "2.1"); }
    void answer(commons::UPID const& upid, QString const& html)
    {
        Q_EMIT api.changelogRetrievalResult(upid, {}, upTo, html);
    }
    void refuse(commons::UPID const& upid) { Q_EMIT api.changelogRetrievalFailure(upid, {}, upTo); }
    Shown shown() const { return {viewModel.state(), viewModel.changelog()}; }

    ChangelogViewModel viewModel;
    // Declared after the view model that it refers to, so it is destroyed first.
    ChangelogConnector const connector{api, viewModel};
};

TEST_F(Changelog, ShowsOnlyTheAnswerToTheLatestRequest)
{
    EXPECT_CALL(calls, startChangelogRetrieval(first, commons::VersionNumber{}, upTo));
    // `second` is asked for three times but fetched twice: the repeat during a running request
    // starts nothing, while the one after the answer does.
    EXPECT_CALL(calls, startChangelogRetrieval(second, _, _)).Times(2);
    ask(first);
    ask(second);
    ask(second);
    answer(first, "stale");
    refuse(first);
    // The product matches, but the range starts at 1.0.0, so this does not answer the request
    // either.
    Q_EMIT api.changelogRetrievalResult(second, {1, 0, 0}, upTo, "another range");
    EXPECT_EQ(shown(), Shown(RetrievingState, ""));

    answer(second, "notes");
    EXPECT_EQ(shown(), Shown(RetrievedState, "notes"));

    ask(second);
    // The old notes stay while new ones are fetched, and only the failure removes them.
    EXPECT_EQ(shown(), Shown(RetrievingState, "notes"));
    refuse(second);
    EXPECT_EQ(shown(), Shown(FailedState, ""));
}

TEST_F(Changelog, AResetDoesNotWithdrawTheRequest)
{
    // One call for two requests: the first is still running after the reset, so the second joins
    // it. The state stays idle until the answer arrives.
    EXPECT_CALL(calls, startChangelogRetrieval);
    ask(first);
    viewModel.reset();
    ask(first);
    EXPECT_EQ(shown(), Shown(IdleState, ""));
    answer(first, "notes");
    EXPECT_EQ(shown(), Shown(RetrievedState, "notes"));
}

TEST_F(Changelog, TheWindowMayAskAgainFromAChangeHandler)
{
    // The handler asks again while the first failure is still being reported. The connector must
    // not overwrite or forget that new request when the handler returns, or the answer for
    // `second` would be dropped.
    QObject::connect(&viewModel, &ChangelogViewModel::stateChanged, [this](auto state) {
        if (state == FailedState) {
            ask(second);
        }
    });
    EXPECT_CALL(calls, startChangelogRetrieval).Times(2);
    ask(first);
    refuse(first);
    answer(second, "notes");
    EXPECT_EQ(shown(), Shown(RetrievedState, "notes"));
}

TEST_F(Changelog, ATextThatNamesNoProductFailsWithoutACall)
{
    EXPECT_CALL(calls, startChangelogRetrieval(first, _, _));
    ask(first);
    // No call is made, yet this counts as the latest request, so the answer to the earlier one is
    // stale and must not replace the failure.
    viewModel.retrieveChangelog("nonsense", "", "2.1");
    answer(first, "stale");
    EXPECT_EQ(shown(), Shown(FailedState, ""));
}

} // namespace
} // namespace qv::cloud::client
