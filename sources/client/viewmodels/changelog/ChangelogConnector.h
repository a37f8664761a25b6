#pragma once

#include "client/viewmodels/changelog/ChangelogViewModel.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <QObject>

#include <mutex>

namespace qv::cloud::client {

class HalvexApi;

/// Fetches the release notes that the view model asks for. Only the latest request is pending, and the answers to
/// earlier ones are dropped. Lives on the GUI thread.
class ChangelogConnector final : public QObject
{
public:
    ChangelogConnector(HalvexApi& api, ChangelogViewModel& viewModel);

private:
    /// All zero for none.
    struct Request
    {
        commons::UPID upid;
        commons::VersionNumber fromVersion;
        commons::VersionNumber toVersion;

        friend bool operator==(Request const&, Request const&) = default;
    };

    void startChangelogRetrieval(QString const& upid, QString const& fromVersion, QString const& toVersion);
    void setSuccessInViewModel(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                               commons::VersionNumber const& toVersion, QString const& changelog);
    void setErrorInViewModel(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                             commons::VersionNumber const& toVersion);

    /// False when it is pending already.
    bool makePending(Request const& request);
    /// False when it is not the pending one.
    [[nodiscard]] bool takePending(Request const& request);

    /// Never call it under the mutex: the window may answer a change with its next request.
    void show(QString const& changelog, ChangelogViewModel::State state);

    HalvexApi& m_api;
    ChangelogViewModel& m_viewModel;
    std::mutex m_mutex;
    Request m_pending;
};

} // namespace qv::cloud::client
