/*
 * Carries requests for release notes from the view model to the cloud API and the answers back. A
 * request is noted as pending before it is sent, and an answer is shown only if its product and
 * both versions equal the pending ones, which clears the note. The mutex guards that note alone
 * and is released before the view model is touched.
 */
#include "client/viewmodels/changelog/ChangelogConnector.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/viewmodels/Identifiers.h"

namespace qv::cloud::client {

ChangelogConnector::ChangelogConnector(HalvexApi& api, ChangelogViewModel& viewModel)
    : m_api(api)
    , m_viewModel(viewModel)
{
    connect(&api, &HalvexApi::changelogRetrievalResult, this, &ChangelogConnector::setSuccessInViewModel);
    connect(&api, &HalvexApi::changelogRetrievalFailure, this, &ChangelogConnector::setErrorInViewModel);
    connect(&viewModel, &ChangelogViewModel::changelogRetrievalStarted, this,
            &ChangelogConnector::startChangelogRetrieval);
}

void ChangelogConnector::startChangelogRetrieval(QString const& upid, QString const& fromVersion,
                                                 QString const& toVersion)
{
    auto const product = parseUpid(upid);
    if (!product) {
        // Forgets an earlier request too, so that its late answer cannot replace the failure shown
        // here.
        makePending({});
        show({}, ChangelogViewModel::FailedState);
        return;
    }

    Request const request{*product, commons::toVersionNumber(fromVersion.toStdString()),
                          commons::toVersionNumber(toVersion.toStdString())};
    // The same request is already on its way, and its answer will serve this call as well.
    if (!makePending(request)) {
        return;
    }

    // Set before the call goes out, so that an answer that comes quickly is not overwritten by
    // `RetrievingState`.
    m_viewModel.setState(ChangelogViewModel::RetrievingState);
    m_api.implementation().startChangelogRetrieval(request.upid, request.fromVersion, request.toVersion);
}

void ChangelogConnector::setSuccessInViewModel(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                                               commons::VersionNumber const& toVersion, QString const& changelog)
{
    // If product A was asked for and then product B, A's answer does not match and is dropped,
    // while B's is still awaited.
    if (takePending({upid, fromVersion, toVersion})) {
        show(changelog, ChangelogViewModel::RetrievedState);
    }
}

void ChangelogConnector::setErrorInViewModel(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                                             commons::VersionNumber const& toVersion)
{
    if (takePending({upid, fromVersion, toVersion})) {
        show({}, ChangelogViewModel::FailedState);
    }
}

bool ChangelogConnector::makePending(Request const& request)
{
    // One lock spans the comparison and the change, so no other thread can alter the request
    // between them.
    std::scoped_lock const lock{m_mutex};
    if (m_pending == request) {
        return false;
    }

    m_pending = request;
    return true;
}

bool ChangelogConnector::takePending(Request const& request)
{
    std::scoped_lock const lock{m_mutex};
    if (m_pending != request) {
        return false;
    }

    m_pending = {};
    return true;
}

void ChangelogConnector::show(QString const& changelog, ChangelogViewModel::State state)
{
    // The text goes first, so that whoever reacts to `RetrievedState` already finds the new notes.
    m_viewModel.setChangelog(changelog);
    m_viewModel.setState(state);
}

} // namespace qv::cloud::client
