#pragma once

#include "client/cloud/api/HalvexApiImpl.h"
#include "client/cloud/api/SDKTaskCanceler.h"

#include <QThreadPool>

#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>

namespace qv::httptransport {
class Transport;
}

namespace qv::cloud::sdk {
class Client;
}

namespace qv::cloud::client {

class Configuration;

/// Runs each call on a thread of a private pool, where it waits for the cloud client, and keeps the application's one
/// session. Safe to call from any thread.
class HalvexApiDefaultImplementation final : public HalvexApiImpl
{
public:
    HalvexApiDefaultImplementation(HalvexApi* api, Configuration const& configuration,
                                   httptransport::Transport& transport, std::stop_token shutdown);
    ~HalvexApiDefaultImplementation() override;

    void startAccountCreation(AccountCreationData const& data) override;
    void startLogIn(QString const& username, QString const& password) override;
    void startAutoLogIn(QString const& refreshToken) override;
    void logOut() override;

    void startProductInfoDownload(QString const& targetPath, QString const& eTag) override;
    void startProductDownloadInformationRetrieval(commons::UPID const& upid,
                                                  sdk::ProductDownloadMetadataRequest::Type type) override;
    void startProductDownloadInformationRetrieval(QVector<commons::UPID> const& upids,
                                                  sdk::ProductDownloadMetadataRequest::Type type) override;
    void startProductDownloadInformationRetrievalJson(commons::UPID const& upid,
                                                      sdk::ProductDownloadMetadataRequest::Type type) override;
    void startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType type) override;
    void startAllProductResourcesRetrieval() override;
    void startOwnedProductsRetrieval() override;
    void startChangelogRetrieval(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                                 commons::VersionNumber const& toVersion) override;
    void startFeatureTogglesRetrieval() override;

    void cancelAll() override;
    void setInterface(HalvexApi* api) override;
    [[nodiscard]] MetalinkResult getMetalink(std::string const& path, std::stop_token stop) override;
    [[nodiscard]] sdk::Session getSession() override;

private:
    /// Runs `call` on the pool, with a client that is made from the settings as they are then.
    void enqueue(std::function<void(sdk::Client const&)> call);

    using AccountCall = std::function<void(sdk::Client const&, sdk::Session& session)>;
    /// Runs `call` like `enqueue`, with the session of whoever is signed in now. If that user has signed out, or
    /// another has signed in, before the call runs, `drop` runs instead: the request would be made for somebody who
    /// has gone, after a sign-out without any token, and the cloud's refusal would read as an expired session.
    void enqueueForAccount(AccountCall call, std::function<void()> drop);

    /// Returns the task, which `cancelAll` now reaches.
    template <typename Task>
    Task cancellable(Task task);

    /// Makes `session` the application's, and returns its refresh token.
    QString adopt(sdk::Session const& session);

    void reportIfSessionExpired(std::exception const& failure);
    void reportMetadataFailure(commons::UPID const& upid, std::exception const& failure);

    HalvexApi* const m_api;
    Configuration const& m_configuration;
    httptransport::Transport& m_transport;
    std::stop_token const m_shutdown;
    sdk::Session m_session;
    std::mutex m_sessionMutex;
    QThreadPool m_pool;
    SDKTaskCanceler m_canceler;
};

} // namespace qv::cloud::client
