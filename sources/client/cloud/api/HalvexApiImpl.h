#pragma once

#include "client/cloud/api/AccountCreationData.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/Session.h"

#include <QString>
#include <QVector>

#include <stop_token>
#include <string>

namespace qv::cloud::client {

class HalvexApi;

struct MetalinkResult
{
    /// The metalink document; empty on failure.
    std::string content;
    /// Empty on success.
    std::string error;
    /// Whether the failure was the network's, so that another try may succeed.
    bool networkError = false;
    /// Whether the server answered, but with a reply that was refused: larger than a metalink may be, or unreadable.
    /// `error` then says which limit it passed.
    bool unusableReply = false;
};

/// The calls behind `HalvexApi`. Safe to call from any thread.
///
/// Each `start` operation copies its arguments and returns at once; the answer is a signal of the facade.
class HalvexApiImpl
{
public:
    virtual ~HalvexApiImpl() = default;

    /// Answers with `createAccountResult`. A new account is signed in, so `loginResult` follows a success.
    virtual void startAccountCreation(AccountCreationData const& data) = 0;

    /// Answer with `loginResult` or `loginFailure`.
    /// @{
    virtual void startLogIn(QString const& username, QString const& password) = 0;
    virtual void startAutoLogIn(QString const& refreshToken) = 0;
    /// @}

    /// Emits `userLoggedOut`, and then forgets the session, before it returns: receivers on the caller's thread stop
    /// the account's work while its session still holds. Running calls finish with the old session.
    virtual void logOut() = 0;

    /// Writes the product-information file to `targetPath`, unless `eTag` names the current one.
    virtual void startProductInfoDownload(QString const& targetPath, QString const& eTag) = 0;

    virtual void startProductDownloadInformationRetrieval(commons::UPID const& upid,
                                                          sdk::ProductDownloadMetadataRequest::Type type) = 0;
    /// The cloud has no call for a list of products, so this gets no answer. The bulk retrieval serves instead.
    virtual void startProductDownloadInformationRetrieval(QVector<commons::UPID> const& upids,
                                                          sdk::ProductDownloadMetadataRequest::Type type) = 0;
    virtual void startProductDownloadInformationRetrievalJson(commons::UPID const& upid,
                                                              sdk::ProductDownloadMetadataRequest::Type type) = 0;
    virtual void startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType type) = 0;

    virtual void startAllProductResourcesRetrieval() = 0;
    virtual void startOwnedProductsRetrieval() = 0;
    virtual void startChangelogRetrieval(commons::UPID const& upid, commons::VersionNumber const& fromVersion,
                                         commons::VersionNumber const& toVersion) = 0;
    /// A failure gets no answer.
    virtual void startFeatureTogglesRetrieval() = 0;

    /// Makes the running calls fail. Calls that still wait for a thread are not affected.
    virtual void cancelAll() = 0;

    /// Names the facade to an implementation that was built before it.
    virtual void setInterface(HalvexApi* api) = 0;

    /// Blocks its caller, with a time-out of 10 s per request, and is ended by `stop` but not by `cancelAll`.
    [[nodiscard]] virtual MetalinkResult getMetalink(std::string const& path, std::stop_token stop = {}) = 0;

    /// A copy that shares its tokens with the application's session. The cloud client keeps a pointer to the session
    /// that it is given, so hold the copy in a variable until the call has ended.
    [[nodiscard]] virtual sdk::Session getSession() = 0;
};

} // namespace qv::cloud::client
