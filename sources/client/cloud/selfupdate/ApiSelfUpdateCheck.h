#pragma once

#include "client/cloud/MetaTypes.h"
#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/common/GuardedText.h"

#include <QVector>

#include <atomic>
#include <vector>

namespace qv::cloud::client {

class HalvexApi;

/// Asks the cloud for the updates of the application's own product and announces the highest that this machine can run.
///
/// `QV_CLIENT_SELF_UPDATE=skip` switches the check off; `QV_CLIENT_SELF_UPDATE=force` also accepts a version that is
/// not newer.
class ApiSelfUpdateCheck final : public SelfUpdateCheck
{
    Q_OBJECT

public:
    ApiSelfUpdateCheck(HalvexApi& api, commons::UPID const& upid, commons::VersionNumber const& currentVersion,
                       sdk::ProductDownloadMetadata::Platform platform, commons::VersionNumber const& osVersion);

    [[nodiscard]] Status status() const override;
    [[nodiscard]] QString errorMessage() const override;

public Q_SLOTS:
    void start() override;

private:
    void onApiResult(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type,
                     QVector<sdk::ProductDownloadMetadata> const& metadata);
    void onApiFailure(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type);

    [[nodiscard]] bool isOwnRequest(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type) const;
    [[nodiscard]] bool isFeasible(ProductDownloadInfo const& update) const;
    [[nodiscard]] bool runsOnThisSystem(ProductDownloadInfo const& update) const;
    void announceHighest(std::vector<ProductDownloadInfo> const& candidates);
    void fail(QString const& reason);

    /// Returns whether the status changed.
    bool setStatus(Status status);

    HalvexApi& m_api;
    std::atomic<Status> m_status{Status::Idle};
    GuardedText m_errorMessage;
    commons::UPID const m_upid;
    commons::VersionNumber const m_currentVersion;
    ProductDownloadInfo::Platform const m_platform;
    commons::VersionNumber const m_osVersion;
};

} // namespace qv::cloud::client
