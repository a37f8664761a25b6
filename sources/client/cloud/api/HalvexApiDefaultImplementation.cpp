#include "client/cloud/api/HalvexApiDefaultImplementation.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/cloud/api/ResultFromException.h"
#include "client/common/ApiClientConfig.h"
#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "libs/commons/CatalogueConstants.h"
#include "sdk/Client.h"

#include <chrono>
#include <stdexcept>

namespace qv::cloud::client {

namespace {

using Result = HalvexApi::Result;
using DownloadResult = HalvexApi::DownloadResult;

constexpr std::chrono::seconds metalinkTimeout{10};
constexpr unsigned loggedVersionComponents = 3;

/// Whether the server answered with something that was refused: a reply over its kind's limit, or one that could not
/// be read. Unlike a failed connection, that is no reason to ask the user about the internet.
bool isUnusableReply(sdk::Exception const& failure)
{
    using enum sdk::Exception::Type;
    return failure.type() == ResponseDeserialization || failure.type() == UnexpectedServerStatus;
}

// The server insists on both, but the form asks for neither.
constexpr auto unknownCountry = "ZZ";
constexpr auto accountLanguage = "en";

sdk::AccountCreationData toRequest(AccountCreationData const& data)
{
    return {
        .email = data.email.toStdString(),
        .emailRepeat = data.email.toStdString(),
        .password = data.password.toStdString(),
        .passwordRepeat = data.password.toStdString(),
        .firstName = data.firstName.toStdString(),
        .lastName = data.lastName.toStdString(),
        .country = unknownCountry,
        .language = accountLanguage,
    };
}

DownloadResult toDownloadResult(sdk::DownloadResponse const& response)
{
    DownloadResult result{DownloadResult::Status::Error, QString::fromStdString(response.filePath),
                          QString::fromStdString(response.eTag)};
    if (response.status == sdk::DownloadResponse::Status::Written) {
        result.status = DownloadResult::Status::Downloaded;
    } else if (response.status == sdk::DownloadResponse::Status::Unchanged) {
        result.status = DownloadResult::Status::NotModified;
    }
    return result;
}

HalvexApi::FeatureToggles toFeatureToggles(sdk::FeatureToggles const& toggles)
{
    HalvexApi::FeatureToggles converted;
    for (auto const& [key, value] : toggles) {
        converted.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return converted;
}

/// In the server's words, if it was the server that refused.
Result explain(sdk::Exception const& failure)
{
    auto const* const refusal = dynamic_cast<sdk::ApiException const*>(&failure);
    return refusal ? createResultFromException(*refusal) : createResultFromException(failure);
}

} // namespace

HalvexApiDefaultImplementation::HalvexApiDefaultImplementation(HalvexApi* api, Configuration const& configuration,
                                                               httptransport::Transport& transport,
                                                               std::stop_token shutdown)
    : m_api(api)
    , m_configuration(configuration)
    , m_transport(transport)
    , m_shutdown(std::move(shutdown))
{
}

HalvexApiDefaultImplementation::~HalvexApiDefaultImplementation()
{
    m_pool.clear();
    // A call that was just starting has escaped `cancelAll`, and a silent cloud would keep it until its time-out.
    m_canceler.close();
    m_pool.waitForDone();
}

void HalvexApiDefaultImplementation::enqueue(std::function<void(sdk::Client const&)> call)
{
    // An exception that left the pool's thread would end the process.
    m_pool.start([this, call = std::move(call)] {
        try {
            call(sdk::Client{m_configuration.apiAppToken().toStdString(),
                             apiClientConfig(m_configuration, m_transport, m_shutdown)});
        } catch (std::exception const& failure) {
            qWarning() << "A cloud call ended without an answer:" << failure.what();
        } catch (...) {
            qWarning() << "A cloud call ended without an answer.";
        }
    });
}

void HalvexApiDefaultImplementation::enqueueForAccount(AccountCall call, std::function<void()> drop)
{
    enqueue([this, atStart = getSession(), call = std::move(call), drop = std::move(drop)](sdk::Client const& client) {
        auto session = getSession();
        // Copies of one session share its state, which a refresh renews in place.
        if (&session.impl() != &atStart.impl()) {
            qCDebug(lcLogin) << "Dropping a cloud call of an account that is no longer signed in.";
            drop();
            return;
        }
        call(client, session);
    });
}

template <typename Task>
Task HalvexApiDefaultImplementation::cancellable(Task task)
{
    m_canceler.add(task);
    return task;
}

void HalvexApiDefaultImplementation::startAccountCreation(AccountCreationData const& data)
{
    enqueue([this, data](sdk::Client const& client) {
        auto const task = cancellable(client.createAccount(toRequest(data)));
        try {
            auto const refreshToken = adopt(task.get());
            Q_EMIT m_api->createAccountResult({Result::Status::Success, {}, {}});
            Q_EMIT m_api->loginResult(data.email, data.password, refreshToken);
        } catch (sdk::Exception const& failure) {
            qCDebug(lcLogin) << "Account creation failed:" << failure.what();
            Q_EMIT m_api->createAccountResult(explain(failure));
        }
    });
}

void HalvexApiDefaultImplementation::startLogIn(QString const& username, QString const& password)
{
    enqueue([this, username, password](sdk::Client const& client) {
        qCDebug(lcLogin) << "Logging in " << username;
        auto const task = cancellable(client.logIn({username.toStdString(), password.toStdString()}));
        try {
            auto const session = task.get();
            qCDebug(lcLogin) << "Login successful";
            Q_EMIT m_api->loginResult(username, password, adopt(session));
        } catch (sdk::Exception const& failure) {
            qCDebug(lcLogin) << "Login failed:" << failure.what();
            Q_EMIT m_api->loginFailure(explain(failure));
        }
    });
}

void HalvexApiDefaultImplementation::startAutoLogIn(QString const& refreshToken)
{
    enqueue([this, refreshToken](sdk::Client const& client) {
        qCDebug(lcLogin) << "Starting token login.";
        auto const task = cancellable(client.tokenLogIn(refreshToken.toStdString()));
        try {
            auto const session = task.get();
            qCDebug(lcLogin) << "Token login successful.";
            Q_EMIT m_api->loginResult({}, {}, adopt(session));
        } catch (sdk::Exception const& failure) {
            // The user did not ask for this log-in, and so gets the plain form rather than an error.
            qCDebug(lcLogin) << "Token login failed." << failure.what();
            Q_EMIT m_api->loginFailure({Result::Status::Failure, {}, {}});
        }
    });
}

void HalvexApiDefaultImplementation::logOut()
{
    // First, so that the receivers stop the account's work while its session holds: a download that began after the
    // session had gone would ask for its metalink without a token, and take the refusal for an expired session.
    Q_EMIT m_api->userLoggedOut();
    adopt(sdk::Session{});
}

void HalvexApiDefaultImplementation::startProductInfoDownload(QString const& targetPath, QString const& eTag)
{
    enqueue([this, targetPath, eTag](sdk::Client const& client) {
        auto const task = cancellable(client.downloadProductInfo(
            {sdk::DownloadRequest::withCompression, targetPath.toStdString(), eTag.toStdString()}));

        DownloadResult result{DownloadResult::Status::Error, {}, {}};
        try {
            result = toDownloadResult(task.get());
        } catch (sdk::ApiException const& failure) {
            qCritical() << "Exception: " << failure.code().c_str() << ": " << failure.what();
        } catch (std::exception const& failure) {
            qCritical() << "Exception: " << failure.what();
        }
        Q_EMIT m_api->productInfoDownloadResult(result);
    });
}

void HalvexApiDefaultImplementation::startProductDownloadInformationRetrieval(
    commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type)
{
    auto const fail = [this, upid, type] { Q_EMIT m_api->productDownloadInformationRetrievalFailure(upid, type); };
    enqueueForAccount(
        [this, upid, type, fail](sdk::Client const& client, sdk::Session& session) {
            auto const task = cancellable(client.retrieveProductDownloadMetadata({type, upid}, session));
            try {
                auto const metadata = task.get();
                Q_EMIT m_api->productDownloadInformationRetrievalResult(
                    upid, type, QVector<sdk::ProductDownloadMetadata>(metadata.begin(), metadata.end()));
            } catch (std::exception const& failure) {
                reportMetadataFailure(upid, failure);
                fail();
            }
        },
        fail);
}

void HalvexApiDefaultImplementation::startProductDownloadInformationRetrieval(
    QVector<commons::UPID> const& /*upids*/, sdk::ProductDownloadMetadataRequest::Type /*type*/)
{
}

void HalvexApiDefaultImplementation::startProductDownloadInformationRetrievalJson(
    commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type)
{
    auto const fail = [this, upid, type] { Q_EMIT m_api->productDownloadInformationRetrievalJsonFailure(upid, type); };
    enqueueForAccount(
        [this, upid, type, fail](sdk::Client const& client, sdk::Session& session) {
            auto const task = cancellable(client.retrieveProductDownloadMetadataAsJson({type, upid}, session));
            try {
                Q_EMIT m_api->productDownloadInformationRetrievalJsonResult(upid, type, task.get());
            } catch (std::exception const& failure) {
                reportMetadataFailure(upid, failure);
                fail();
            }
        },
        fail);
}

void HalvexApiDefaultImplementation::startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType type)
{
    auto const fail = [this, type] { Q_EMIT m_api->productDownloadInformationBulkRetrievalJsonFailure(type); };
    enqueueForAccount(
        [this, type, fail](sdk::Client const& client, sdk::Session& session) {
            auto const task = cancellable(client.retrieveProductDownloadMetadataInBulk(type, session));
            try {
                Q_EMIT m_api->productDownloadInformationBulkRetrievalJsonResult(type, task.get());
            } catch (std::exception const& failure) {
                qCWarning(lcDownloadMetadataRetrieval)
                    << "Could not retrieve bulk download metadata: " << failure.what();
                reportIfSessionExpired(failure);
                fail();
            }
        },
        fail);
}

void HalvexApiDefaultImplementation::startAllProductResourcesRetrieval()
{
    enqueue([this](sdk::Client const& client) {
        auto const task = cancellable(client.retrieveAllResources());
        try {
            Q_EMIT m_api->allProductResourcesRetrievalResult(task.get());
        } catch (sdk::Exception const& failure) {
            qCWarning(lcProductResourcesProcessing) << "Could not retrieve resources" << failure.what();
            Q_EMIT m_api->allProductResourcesRetrievalFailure();
        }
    });
}

void HalvexApiDefaultImplementation::startOwnedProductsRetrieval()
{
    auto const fail = [this] { Q_EMIT m_api->ownedProductsRetrievalFailure(); };
    enqueueForAccount(
        [this, fail](sdk::Client const& client, sdk::Session& session) {
            auto const task = cancellable(client.retrieveOwnedProducts(session));
            try {
                Q_EMIT m_api->ownedProductsRetrievalResult(task.get());
            } catch (sdk::Exception const& failure) {
                qCCritical(lcOwnedProductsRetrieval) << "Exception: " << failure.what();
                fail();
            }
        },
        fail);
}

void HalvexApiDefaultImplementation::startChangelogRetrieval(commons::UPID const& upid,
                                                             commons::VersionNumber const& fromVersion,
                                                             commons::VersionNumber const& toVersion)
{
    qDebug() << "startChangelogRetrieval" << toQString(upid) << toQString(fromVersion, loggedVersionComponents)
             << toQString(toVersion, loggedVersionComponents);

    enqueue([this, upid, fromVersion, toVersion](sdk::Client const& client) {
        auto const task = cancellable(client.getChangelog({upid, fromVersion, toVersion}));
        try {
            auto const changelog = task.get();
            if (changelog.upid != upid) {
                throw std::runtime_error("Changelog retrieval: UPIDs don't match");
            }
            Q_EMIT m_api->changelogRetrievalResult(upid, fromVersion, toVersion,
                                                   QString::fromStdString(changelog.html));
        } catch (std::exception const& failure) {
            qCDebug(lcChangelog) << "Exception: " << failure.what();
            Q_EMIT m_api->changelogRetrievalFailure(upid, fromVersion, toVersion);
        }
    });
}

void HalvexApiDefaultImplementation::startFeatureTogglesRetrieval()
{
    // Like any failure of it, a drop goes unanswered.
    enqueueForAccount(
        [this](sdk::Client const& client, sdk::Session& session) {
            auto const task = cancellable(client.getFeatureToggles(commons::s_clientUpid, session));
            try {
                Q_EMIT m_api->featureTogglesRetrievalResult(toFeatureToggles(task.get()));
            } catch (std::exception const& failure) {
                qCDebug(lcChangelog) << "Exception while retrieving toggles: " << failure.what();
            }
        },
        [] {});
}

void HalvexApiDefaultImplementation::cancelAll()
{
    m_canceler.cancelAll();
}

// The constructor has named the facade already.
void HalvexApiDefaultImplementation::setInterface(HalvexApi* /*api*/) {}

MetalinkResult HalvexApiDefaultImplementation::getMetalink(std::string const& path, std::stop_token stop)
{
    auto configuration = apiClientConfig(m_configuration, m_transport, m_shutdown);
    configuration.timeout = metalinkTimeout;
    sdk::Client const client{m_configuration.apiAppToken().toStdString(), configuration};

    auto session = getSession();
    try {
        auto const task = client.getMetalinkFile(path, session);
        std::stop_callback const cancelOnStop(std::move(stop), [&task] { task.cancel(); });
        return {.content = task.get(), .error = {}};
    } catch (sdk::Exception const& failure) {
        reportIfSessionExpired(failure);
        qCritical() << "Exception: " << failure.what();
        return {.content = {},
                .error = failure.what(),
                .networkError = failure.type() == sdk::Exception::Type::NetworkError,
                .unusableReply = isUnusableReply(failure)};
    }
}

sdk::Session HalvexApiDefaultImplementation::getSession()
{
    std::scoped_lock const lock{m_sessionMutex};
    return m_session;
}

QString HalvexApiDefaultImplementation::adopt(sdk::Session const& session)
{
    // Read before other calls share the session: a refresh of theirs that fails would empty it.
    auto refreshToken = QString::fromStdString(session.refreshToken());

    std::scoped_lock const lock{m_sessionMutex};
    m_session = session;
    return refreshToken;
}

void HalvexApiDefaultImplementation::reportIfSessionExpired(std::exception const& failure)
{
    // The client has tried to renew the session by now, so the user has to sign in again.
    auto const* const cloudFailure = dynamic_cast<sdk::Exception const*>(&failure);
    if (cloudFailure && cloudFailure->type() == sdk::Exception::Type::SessionExpired) {
        Q_EMIT m_api->loginFailure(createResultFromException(*cloudFailure));
    }
}

void HalvexApiDefaultImplementation::reportMetadataFailure(commons::UPID const& upid, std::exception const& failure)
{
    qCWarning(lcDownloadMetadataRetrieval)
        << "Could not retrieve download metadata for " << toQString(upid) << ": " << failure.what();
    reportIfSessionExpired(failure);
}

} // namespace qv::cloud::client
