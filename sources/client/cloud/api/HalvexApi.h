#pragma once

#include "client/cloud/MetaTypes.h"
#include "client/cloud/api/AccountCreationData.h"
#include "client/cloud/api/HalvexApiImpl.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace qv::httptransport {
class Transport;
}

namespace qv::cloud::client {

class Configuration;

/// The application's one way into the cloud API. Calls are started through `implementation()`, and every receiver gets
/// every answer, whoever asked. Safe to call from any thread.
///
/// The signals come from the thread that ran the call: one of a private pool, or for `logOut` and `getMetalink` the
/// caller's.
class HalvexApi final : public QObject
{
    Q_OBJECT

public:
    /// The outcome of a call, worded for the user.
    struct Result
    {
        enum class Status : qint32
        {
            Success,
            Failure,
        };

        Status status = Status::Failure;
        QString message;
        /// By the server's name for the field, such as "first_name".
        QMultiMap<QString, QString> fieldErrors;
    };

    /// The outcome of the product-information download.
    struct DownloadResult
    {
        enum class Status : qint32
        {
            Downloaded,
            NotModified,
            Error,
        };

        Status status = Status::Error;
        /// Empty after `Error`.
        QString filePath;
        /// Empty unless `Downloaded`.
        QString eTag;
    };

    using FeatureToggles = QMap<QString, QString>;

    /// Each call goes to where `configuration` says at its start, through `transport`, which outlives the facade.
    /// After `shutdown` every call fails at once, be it running, waiting for a thread or yet to be started.
    HalvexApi(Configuration const& configuration, httptransport::Transport& transport, std::stop_token shutdown = {});
    explicit HalvexApi(std::unique_ptr<HalvexApiImpl> implementation);

    /// Drops the calls that have not begun, cancels the running ones and waits for them to end.
    ~HalvexApi() override;

    [[nodiscard]] HalvexApiImpl& implementation() const;
    [[nodiscard]] sdk::Session getSession() const;

public Q_SLOTS:
    void startAccountCreation(qv::cloud::client::AccountCreationData const& data);
    void cancelAll();

Q_SIGNALS:
    void createAccountResult(qv::cloud::client::HalvexApi::Result const& result);
    /// A new session is in force. The user name and the password are empty after an automatic log-in.
    void loginResult(QString const& username, QString const& password, QString const& refreshToken);
    /// A log-in failed, or a request for download metadata or a metalink found the session lost.
    void loginFailure(qv::cloud::client::HalvexApi::Result const& result);
    void userLoggedOut();

    void productInfoDownloadResult(qv::cloud::client::HalvexApi::DownloadResult const& result);

    void productDownloadInformationRetrievalResult(qv::commons::UPID const& upid,
                                                   qv::cloud::sdk::ProductDownloadMetadataRequest::Type type,
                                                   QVector<qv::cloud::sdk::ProductDownloadMetadata> const& metadata);
    void productDownloadInformationRetrievalFailure(qv::commons::UPID const& upid,
                                                    qv::cloud::sdk::ProductDownloadMetadataRequest::Type type);
    void productDownloadInformationRetrievalJsonResult(qv::commons::UPID const& upid,
                                                       qv::cloud::sdk::ProductDownloadMetadataRequest::Type type,
                                                       std::string const& jsonData);
    void productDownloadInformationRetrievalJsonFailure(qv::commons::UPID const& upid,
                                                        qv::cloud::sdk::ProductDownloadMetadataRequest::Type type);
    void productDownloadInformationBulkRetrievalJsonResult(qv::cloud::sdk::ArtifactType type,
                                                           std::string const& jsonData);
    void productDownloadInformationBulkRetrievalJsonFailure(qv::cloud::sdk::ArtifactType type);

    void allProductResourcesRetrievalResult(qv::cloud::sdk::ProductResources const& resources);
    void allProductResourcesRetrievalFailure();

    void ownedProductsRetrievalResult(std::vector<qv::cloud::sdk::OwnedProduct> const& products);
    void ownedProductsRetrievalFailure();

    void changelogRetrievalResult(qv::commons::UPID const& upid, qv::commons::VersionNumber const& fromVersion,
                                  qv::commons::VersionNumber const& toVersion, QString const& changelogInHtmlFormat);
    void changelogRetrievalFailure(qv::commons::UPID const& upid, qv::commons::VersionNumber const& fromVersion,
                                   qv::commons::VersionNumber const& toVersion);

    void featureTogglesRetrievalResult(qv::cloud::client::HalvexApi::FeatureToggles const& remoteFeatureToggles);

private:
    std::unique_ptr<HalvexApiImpl> m_implementation;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::HalvexApi::DownloadResult)
Q_DECLARE_METATYPE(qv::cloud::client::HalvexApi::Result)
