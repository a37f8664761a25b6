#include "client/cloud/selfupdate/ApiSelfUpdateCheck.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"

#include <algorithm>
#include <stdexcept>

namespace qv::cloud::client {

namespace {

constexpr auto requestType = sdk::ProductDownloadMetadataRequest::Type::Update;
constexpr unsigned loggedVersionComponents = 4;

enum class SelfUpdateMode
{
    Normal,
    Skip,
    Force,
};

SelfUpdateMode selfUpdateMode()
{
    if (qEnvironmentVariableIsSet("QV_CLIENT_SKIP_SELF_UPDATE")) {
        qCDebug(lcSelfUpdate) << "QV_CLIENT_SKIP_SELF_UPDATE is deprecatd, use QV_CLIENT_SELF_UPDATE=skip instead";
        return SelfUpdateMode::Skip;
    }

    auto const mode = qgetenv("QV_CLIENT_SELF_UPDATE");
    if (mode == "skip") {
        qCWarning(lcSelfUpdate) << "Skipping self update because of QV_CLIENT_SELF_UPDATE=skip";
        return SelfUpdateMode::Skip;
    }
    if (mode == "force") {
        qCWarning(lcSelfUpdate) << "Forcing self update because of QV_CLIENT_SELF_UPDATE=force";
        return SelfUpdateMode::Force;
    }
    return SelfUpdateMode::Normal;
}

} // namespace

ApiSelfUpdateCheck::ApiSelfUpdateCheck(HalvexApi& api, commons::UPID const& upid,
                                       commons::VersionNumber const& currentVersion,
                                       sdk::ProductDownloadMetadata::Platform platform,
                                       commons::VersionNumber const& osVersion)
    : m_api(api)
    , m_upid(upid)
    , m_currentVersion(currentVersion)
    , m_platform(mapPlatform(platform))
    , m_osVersion(osVersion)
{
    connect(&api, &HalvexApi::productDownloadInformationRetrievalResult, this, &ApiSelfUpdateCheck::onApiResult);
    connect(&api, &HalvexApi::productDownloadInformationRetrievalFailure, this, &ApiSelfUpdateCheck::onApiFailure);
}

SelfUpdateCheck::Status ApiSelfUpdateCheck::status() const
{
    return m_status;
}

QString ApiSelfUpdateCheck::errorMessage() const
{
    return m_errorMessage.get();
}

void ApiSelfUpdateCheck::start()
{
    if (selfUpdateMode() == SelfUpdateMode::Skip) {
        if (setStatus(Status::UpToDate)) {
            Q_EMIT upToDate();
        }
        return;
    }

    if (!setStatus(Status::Checking)) {
        return;
    }

    Q_EMIT started();
    qCDebug(lcSelfUpdate) << "Starting self-update check";
    m_api.implementation().startProductDownloadInformationRetrieval(m_upid, requestType);
}

void ApiSelfUpdateCheck::onApiResult(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type,
                                     QVector<sdk::ProductDownloadMetadata> const& metadata)
{
    if (!isOwnRequest(upid, type)) {
        return;
    }

    std::vector<ProductDownloadInfo> candidates;
    try {
        for (auto const& entry : metadata) {
            auto update = toProductDownloadInfo(m_upid, sdk::ProductDownloadMetadata::File::Type::Installer, entry);
            if (isFeasible(update)) {
                qCDebug(lcSelfUpdate) << "Self update: found feasible update" << QString::fromStdString(update.title);
                candidates.push_back(std::move(update));
            }
        }
    } catch (std::logic_error const&) {
        fail(tr("Could not retrieve an installer from the download service."));
        return;
    }
    announceHighest(candidates);
}

void ApiSelfUpdateCheck::onApiFailure(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type)
{
    if (!isOwnRequest(upid, type)) {
        return;
    }

    qCDebug(lcSelfUpdate) << "Self update: API failure";
    setStatus(Status::Failed);
    Q_EMIT failed();
}

bool ApiSelfUpdateCheck::isOwnRequest(commons::UPID const& upid, sdk::ProductDownloadMetadataRequest::Type type) const
{
    return upid == m_upid && type == requestType;
}

bool ApiSelfUpdateCheck::isFeasible(ProductDownloadInfo const& update) const
{
    return update.type == DownloadType::Update && update.upid == m_upid
           && (update.version > m_currentVersion || selfUpdateMode() == SelfUpdateMode::Force)
           && runsOnThisSystem(update);
}

bool ApiSelfUpdateCheck::runsOnThisSystem(ProductDownloadInfo const& update) const
{
    return (update.platform == ProductDownloadInfo::Platform::All || update.platform == m_platform)
           && !isNull(m_osVersion) && (isNull(update.minOsVersion) || m_osVersion >= update.minOsVersion)
           && (isNull(update.maxOsVersion) || m_osVersion <= update.maxOsVersion);
}

void ApiSelfUpdateCheck::announceHighest(std::vector<ProductDownloadInfo> const& candidates)
{
    if (candidates.empty()) {
        qCDebug(lcSelfUpdate) << "Self update: up-to-date";
        setStatus(Status::UpToDate);
        Q_EMIT upToDate();
        return;
    }

    auto const& highest = *std::ranges::max_element(candidates, {}, &ProductDownloadInfo::version);
    qCDebug(lcSelfUpdate) << "Self update: using" << QString::fromStdString(highest.title)
                          << toQString(highest.version, loggedVersionComponents);
    setStatus(Status::UpdateFound);
    Q_EMIT updateFound(highest);
}

void ApiSelfUpdateCheck::fail(QString const& reason)
{
    qCDebug(lcSelfUpdate) << "Self update failed:" << reason;
    setStatus(Status::Failed);
    m_errorMessage.set(reason);
    Q_EMIT errorMessageChanged(reason);
    Q_EMIT failed(reason);
}

bool ApiSelfUpdateCheck::setStatus(Status status)
{
    if (m_status.exchange(status) == status) {
        return false;
    }

    Q_EMIT statusChanged(status);
    return true;
}

} // namespace qv::cloud::client

#include "moc_ApiSelfUpdateCheck.cpp"
