#include "client/deployment/orchestration/RealDeploymentOrchestrator.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/common/RichText.h"
#include "client/deployment/DisplayName.h"
#include "client/deployment/diskspace/DiskSpaceChecker.h"
#include "client/deployment/download/DownloadScheduler.h"
#include "client/deployment/installation/InstallerManager.h"
#include "client/deployment/installation/InstallerQueue.h"
#include "client/deployment/orchestration/DeploymentStatus.h"
#include "client/deployment/orchestration/IAvxCompatibilityChecker.h"
#include "client/deployment/telemetry/DeploymentTelemetry.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/relevant/RelevantProductsModel.h"
#include "libs/commons/CatalogueConstants.h"

#include <QFileInfo>
#include <QThread>

#include <utility>

namespace qv::cloud::client {
namespace {

using tracking::installation::InstallationSource;
using tracking::installation::InstallationTrigger;

constexpr char avxRequiredText[] =
    "%1 currently requires an AVX compatible processor. This computer's processor does not support the AVX instruction "
    "set.\nClick <a href=\"https://support.velmora.example/articles/avx\">here</a>  for additional information.";

bool isFullProduct(ProductDownload::eType type)
{
    return type == ProductDownload::FullProduct || type == ProductDownload::Player;
}

bool needsDownloading(ProductDownload const& download)
{
    auto const state = download.state();
    return state == ProductDownload::Idle || state == ProductDownload::Failed || state == ProductDownload::Paused;
}

bool isDownloaded(ProductDownloadLookup const& lookup)
{
    return lookup.found() && lookup.download.state() == ProductDownload::Complete;
}

/// The download that shows how far a deployment has got: a medium's update until that has arrived.
ProductDownload const& currentDownload(RelevantFullProductDownloads const& downloads)
{
    auto const& update = downloads.update;
    return update.found() && !isDownloaded(update) ? update.download : downloads.fullProduct.download;
}

/// Why an installation failed, as rich text. The installer's advice on a previous installation that would not go is
/// ours and carries a link; any other reason may hold what the installer, a tool or a medium said.
QString installationReasonAsRichText(QString const& reason)
{
    return reason == cfg::uninstallErrorMessage() ? reason : escapedForRichText(reason);
}

InstallationSource sourceOf(ProductDownload const& download)
{
    return download.hasLocalInstallMedia() ? InstallationSource::InstallMedia : InstallationSource::HalvexApi;
}

} // namespace

RealDeploymentOrchestrator::RealDeploymentOrchestrator(
    IEasyPAL const& pal, DownloadScheduler& scheduler, InstallerManager& installerManager,
    ProductDownloadsModel const& downloads, ProductInstallationsModel& installations,
    DiskSpaceChecker& diskSpaceChecker, RelevantProductsModel& relevantProducts,
    IAvxCompatibilityChecker const& avxChecker, tracking::Sender<DownloadEndedEvent> sendDownloadEnded,
    tracking::Sender<InstallationEndedEvent> sendInstallationEnded,
    tracking::Sender<InstallationAttemptEvent> sendAttempt)
    : m_pal(pal)
    , m_scheduler(scheduler)
    , m_installerManager(installerManager)
    , m_downloads(downloads)
    , m_installations(installations)
    , m_diskSpaceChecker(diskSpaceChecker)
    , m_relevantProducts(relevantProducts)
    , m_avxChecker(avxChecker)
    , m_sendDownloadEnded(std::move(sendDownloadEnded))
    , m_sendInstallationEnded(std::move(sendInstallationEnded))
    , m_sendAttempt(std::move(sendAttempt))
{
    connect(&downloads, &ProductDownloadsModel::downloadStateChanged, this,
            &RealDeploymentOrchestrator::triggerNextStep);
    connect(&installations, &ProductInstallationsModel::changed, this,
            &RealDeploymentOrchestrator::triggerNextStepAfterProductInstallationChanged);
    connect(&downloads, &ProductDownloadsModel::productDownloadsChanged, this,
            &RealDeploymentOrchestrator::triggerDelayedDeployments);
}

void RealDeploymentOrchestrator::deploy(commons::DownloadID const& id)
{
    if (QThread::currentThread() != thread()) {
        auto const deployHere = [this, id] { deploy(id); };
        QMetaObject::invokeMethod(this, deployHere, Qt::QueuedConnection);
        return;
    }

    auto const download = m_downloads.getProductDownloadByID(id);
    if (download.upid() == commons::s_avxRequiredProductUpid && !m_avxChecker.isAvxCompatible()) {
        log(avxRequiredMessage(download.name()));
        return;
    }

    auto const type = download.type();
    Batch const batch{
        createInstallationContext(m_pal, download.upid(), type, InstallationTrigger::User, sourceOf(download))};
    if (isFullProduct(type)) {
        deployByUpidsImpl(ProductDownload::FullProduct, batch, ReactionToAlreadyInstalled::Refuse);
    } else if (type == ProductDownload::Update) {
        deployByUpidsImpl(ProductDownload::Update, batch, ReactionToAlreadyInstalled::Ignore);
    }
}

void RealDeploymentOrchestrator::deployAllFromNotInstalled()
{
    deployAll(ProductDownload::FullProduct, m_relevantProducts.relevantProductsForNotInstalled());
}

void RealDeploymentOrchestrator::deployAllFromAvailableUpdates()
{
    deployAll(ProductDownload::Update, m_relevantProducts.relevantProductsForAvailableUpdates());
}

void RealDeploymentOrchestrator::pause(commons::UPID const& upid)
{
    for (auto const& id : downloadIDsImpl(upid)) {
        m_scheduler.pause(id);
    }
}

void RealDeploymentOrchestrator::cancel(commons::UPID const& upid)
{
    for (auto const& id : downloadIDsImpl(upid)) {
        m_scheduler.cancel(id);
    }
}

void RealDeploymentOrchestrator::forgetAccount()
{
    {
        std::scoped_lock const lock{m_delayedDeploymentsMutex};
        m_delayedDeployments.clear();
    }

    auto const deployments = [this] {
        std::scoped_lock const lock{m_activeDeploymentsMutex};
        return m_activeDeployments;
    }();
    for (auto const& [upid, deployment] : deployments) {
        if (isWithInstaller(upid)) {
            keepUpdateToFollow(upid);
            continue;
        }
        // The entry names the downloads to cancel, so it goes only afterwards.
        cancel(upid);
        findAndRemoveActiveDeployment(upid);
    }
}

void RealDeploymentOrchestrator::deployAll(ProductDownload::eType type, QVector<RelevantProduct> const& products)
{
    Batch batch;
    for (auto const& product : products) {
        if (product.isUpdate != (type == ProductDownload::Update)) {
            continue;
        }
        // The user has clicked once, however many products follow.
        auto const trigger = batch.empty() ? InstallationTrigger::User : InstallationTrigger::System;
        auto const source = sourceOf(m_downloads.updateDownload(product.upid, {}).download);
        batch.push_back(createInstallationContext(m_pal, product.upid, type, trigger, source));
    }
    deployByUpidsImpl(type, sortedByDisplayName(std::move(batch)), ReactionToAlreadyInstalled::Ignore);
}

RealDeploymentOrchestrator::Batch RealDeploymentOrchestrator::sortedByDisplayName(Batch batch) const
{
    std::multimap<QString, Context> byName;
    for (auto const& context : batch) {
        byName.emplace(displayNameOf(m_pal, context->upid), context);
    }
    std::ranges::transform(byName, batch.begin(), [](auto const& entry) { return entry.second; });
    return batch;
}

void RealDeploymentOrchestrator::deployByUpidsImpl(ProductDownload::eType type, Batch const& batch,
                                                   ReactionToAlreadyInstalled reaction)
{
    auto const products = acceptProducts(type, batch, reaction);
    if (!products || !checkDiskSpace(*products)) {
        return;
    }

    for (auto const& [downloads, context] : *products) {
        deployUnchecked(downloads, recordDeployment(context->upid, {type, context}));
    }
}

/// The products that can be deployed now, or nothing when the whole batch is delayed or refused.
std::optional<std::vector<RealDeploymentOrchestrator::AcceptedProduct>>
RealDeploymentOrchestrator::acceptProducts(ProductDownload::eType type, Batch const& batch,
                                           ReactionToAlreadyInstalled reaction)
{
    std::vector<AcceptedProduct> accepted;
    for (auto const& context : batch) {
        auto const downloads = downloadsOf(type, context->upid);
        trackInstallationAttempt(m_pal, m_installerManager, m_sendAttempt, *context,
                                 downloads.fullProduct.download.version(), batch.size() > 1);

        // A product stays listed for a while after its medium or its update has gone.
        if (!downloads.fullProduct.found()) {
            continue;
        }
        if (downloads.update.status == ProductDownloadLookup::NotFound) {
            delay(batch);
            return std::nullopt;
        }

        auto const status = deploymentStatus(currentDownload(downloads), m_installations);
        if (status == DeploymentStatus::AlreadyDeployed && reaction == ReactionToAlreadyInstalled::Refuse) {
            log(preventedMessage(tr("You cannot install and reinstall in the same session. Please restart Portavo.")));
            return std::nullopt;
        }
        if (status == DeploymentStatus::Deployable) {
            accepted.push_back({downloads, context});
        }
    }
    return accepted;
}

bool RealDeploymentOrchestrator::checkDiskSpace(std::vector<AcceptedProduct> const& products)
{
    std::vector<DiskSpaceChecker::Request> requests;
    requests.reserve(products.size());
    for (auto const& [downloads, context] : products) {
        requests.push_back({downloads.fullProduct.download.downloadId(), context});
    }

    auto const result = m_diskSpaceChecker.canInstallProducts(requests);
    if (!result.fits) {
        log(preventedMessage(result.message));
    }
    return result.fits;
}

void RealDeploymentOrchestrator::delay(Batch const& batch)
{
    std::scoped_lock const lock{m_delayedDeploymentsMutex};
    m_delayedDeployments.push_back(batch);
}

void RealDeploymentOrchestrator::triggerDelayedDeployments()
{
    auto const batches = [this] {
        std::scoped_lock const lock{m_delayedDeploymentsMutex};
        return std::exchange(m_delayedDeployments, {});
    }();
    for (auto const& batch : batches) {
        deployByUpidsImpl(ProductDownload::FullProduct, batch, ReactionToAlreadyInstalled::Ignore);
    }
}

void RealDeploymentOrchestrator::deployUnchecked(RelevantFullProductDownloads const& downloads, Context const& context)
{
    if (downloads.update.found() && needsDownloading(downloads.update.download)) {
        m_scheduler.start(downloads.update.download.downloadId(), context);
    } else {
        deployUnchecked(downloads.fullProduct.download, context);
    }
}

void RealDeploymentOrchestrator::deployUnchecked(ProductDownload const& download, Context const& context)
{
    auto const last = m_installations.get(download.upid());
    auto const hasFailed = last.status == ProductInstallation::Status::Failed;
    // A product on a medium cannot be downloaded, and may have been mounted elsewhere when it failed.
    auto const lostItsFile = hasFailed && !download.hasLocalInstallMedia() && !QFileInfo::exists(last.artifact.path);

    if (needsDownloading(download) || lostItsFile) {
        m_scheduler.start(download.downloadId(), context);
    } else if (hasFailed || last.status == ProductInstallation::Status::None) {
        startInstallation(toInstallableArtifact(download, context));
    } else {
        qCDebug(lcProductDownload) << "Don't know how to deploy" << toQString(download.upid());
    }
}

void RealDeploymentOrchestrator::triggerNextStep(ProductDownload const& download)
{
    auto const deployment = activeDeployment(download.upid());
    if (!deployment) {
        return;
    }

    auto const& context = deployment->eventContext;
    auto const sendEnded = [&](tracking::installation::FailureReason reason) {
        // The last progress report comes up to a second before the end, and a quick download has none.
        auto const remainingBytes = reason ? download.remainingBytes() : 0;
        m_sendDownloadEnded(makeDownloadEndedEvent(*context, std::move(reason),
                                                   static_cast<std::uint64_t>(download.fileSize()), remainingBytes));
    };

    if (download.state() == ProductDownload::Failed) {
        sendEnded(downloadFailedText(download.displayName(), download.failureReason()).toStdString());
        findAndRemoveActiveDeployment(download.upid());
        log(downloadFailedMessage(download.displayName(), download.failureReason()));
    } else if (download.state() == ProductDownload::Complete) {
        sendEnded(std::nullopt);
        if (waitsForProductOnMedium(download, *deployment)) {
            installProductOnMedium(download, context);
        } else {
            startInstallation(toInstallableArtifact(download, context));
        }
    }
}

/// Whether `download` is an update that was fetched for a product on an install medium. Its base version says so,
/// except that one update can serve both the medium and the installed product, and is then reported with either.
bool RealDeploymentOrchestrator::waitsForProductOnMedium(ProductDownload const& download,
                                                         Deployment const& deployment) const
{
    auto const wanted = downloadsOf(deployment.type, download.upid());
    auto const is = [&download](ProductDownloadLookup const& lookup) {
        return lookup.found() && lookup.download.downloadId() == download.downloadId();
    };
    return is(wanted.update) || (!is(wanted.fullProduct) && !isNull(download.baseVersion()));
}

void RealDeploymentOrchestrator::installProductOnMedium(ProductDownload const& update, Context const& context)
{
    auto const product = m_downloads.fullProductOnMedium(update.upid());
    if (product.found()) {
        startInstallation(toInstallableArtifact(product.download, context));
    } else {
        findAndRemoveActiveDeployment(update.upid());
        log(installFailedMessage(update.displayName(), tr("The installer could not be found")));
    }
}

void RealDeploymentOrchestrator::startInstallation(InstallableArtifact const& artifact)
{
    qDebug() << "RealDeploymentOrchestrator: startInstallation" << toQString(artifact.upid);
    m_installations.set(artifact.upid, {.artifact = artifact});
    m_installerManager.enqueue({artifact});
}

void RealDeploymentOrchestrator::triggerNextStepAfterProductInstallationChanged(commons::UPID const&,
                                                                                ProductInstallation const& before,
                                                                                ProductInstallation const& after)
{
    // A content library has an orchestrator of its own, even when a cancelled download has left an entry here.
    if (before.status == after.status || after.kind != ProductInstallation::Kind::Installer) {
        return;
    }
    auto const& artifact = after.artifact;
    if (!activeDeployment(artifact.upid)) {
        return;
    }

    if (after.status == ProductInstallation::Status::Success) {
        m_sendInstallationEnded(makeInstallationEndedEvent(*artifact.eventContext, std::nullopt));
        continueAfterInstallation(artifact);
    } else if (after.status == ProductInstallation::Status::Failed) {
        m_sendInstallationEnded(makeInstallationEndedEvent(*artifact.eventContext, after.error.toStdString()));
        findAndRemoveActiveDeployment(artifact.upid);
        log(installFailedMessage(artifact.name, after.error));
    }
}

void RealDeploymentOrchestrator::continueAfterInstallation(InstallableArtifact const& artifact)
{
    if (auto const update = updateToFollow(artifact)) {
        startInstallation(*update);
        return;
    }
    if (auto const type = findAndRemoveActiveDeployment(artifact.upid)) {
        logSuccess(*type, displayNameOf(m_pal, artifact.upid));
    }
}

/// The update that brings a product just installed from a medium up to date, if it has been downloaded.
std::optional<InstallableArtifact>
RealDeploymentOrchestrator::updateToFollow(InstallableArtifact const& installed) const
{
    if (!isFullProduct(installed.type)) {
        return std::nullopt;
    }
    // A product from the cloud can have the version of one on a medium, whose update nobody has downloaded.
    if (auto const update = m_downloads.updateDownload(installed.upid, installed.version); isDownloaded(update)) {
        return toInstallableArtifact(update.download, installed.eventContext);
    }
    auto const deployment = activeDeployment(installed.upid);
    return deployment ? deployment->updateToFollow : std::nullopt;
}

/// Whether the product's installation has been queued with the installer and has not ended yet.
bool RealDeploymentOrchestrator::isWithInstaller(commons::UPID const& upid) const
{
    auto const last = m_installations.get(upid);
    if (last.kind != ProductInstallation::Kind::Installer) {
        return false;
    }
    switch (last.status) {
    case ProductInstallation::Status::None:
        // Recorded a moment before it is queued.
        return last.artifact.upid == upid;
    case ProductInstallation::Status::Queued:
    case ProductInstallation::Status::Active:
        return true;
    case ProductInstallation::Status::Success:
    case ProductInstallation::Status::Failed:
        return false;
    }
    return false;
}

void RealDeploymentOrchestrator::keepUpdateToFollow(commons::UPID const& upid)
{
    auto const update = updateToFollow(m_installations.get(upid).artifact);
    std::scoped_lock const lock{m_activeDeploymentsMutex};
    if (auto const entry = m_activeDeployments.find(upid); entry != m_activeDeployments.end()) {
        entry->second.updateToFollow = update;
    }
}

/// The update of an installed product is deployed just like a full product from the cloud, so it takes that place.
RelevantFullProductDownloads RealDeploymentOrchestrator::downloadsOf(ProductDownload::eType type,
                                                                     commons::UPID const& upid) const
{
    if (type != ProductDownload::Update) {
        return relevantFullProductDownloads(m_downloads, upid);
    }

    ProductDownloadLookup const none{.status = ProductDownloadLookup::NoDownload};
    return {.fullProduct = m_downloads.updateDownload(upid, {}), .update = none, .onlineFullProduct = none};
}

std::vector<commons::DownloadID> RealDeploymentOrchestrator::downloadIDsImpl(commons::UPID const& upid) const
{
    auto const deployment = activeDeployment(upid);
    if (!deployment) {
        return {};
    }

    std::vector<commons::DownloadID> ids;
    auto const downloads = downloadsOf(deployment->type, upid);
    for (auto const& lookup : {downloads.fullProduct, downloads.update, downloads.onlineFullProduct}) {
        if (lookup.found()) {
            ids.push_back(lookup.download.downloadId());
        }
    }
    return ids;
}

RealDeploymentOrchestrator::Context RealDeploymentOrchestrator::recordDeployment(commons::UPID const& upid,
                                                                                 Deployment const& deployment)
{
    // Going on after a pause or a cancel is still the same attempt.
    std::scoped_lock const lock{m_activeDeploymentsMutex};
    auto& entry = m_activeDeployments[upid];
    if (entry.type != deployment.type) {
        entry = deployment;
    }
    return entry.eventContext;
}

std::optional<RealDeploymentOrchestrator::Deployment>
RealDeploymentOrchestrator::activeDeployment(commons::UPID const& upid) const
{
    std::scoped_lock const lock{m_activeDeploymentsMutex};
    auto const entry = m_activeDeployments.find(upid);
    if (entry == m_activeDeployments.end()) {
        return std::nullopt;
    }
    return entry->second;
}

std::optional<ProductDownload::eType>
RealDeploymentOrchestrator::findAndRemoveActiveDeployment(commons::UPID const& upid)
{
    std::scoped_lock const lock{m_activeDeploymentsMutex};
    auto const entry = m_activeDeployments.extract(upid);
    return entry ? std::optional(entry.mapped().type) : std::nullopt;
}

LogMessage RealDeploymentOrchestrator::avxRequiredMessage(QString const& productName)
{
    return preventedMessage(QString(avxRequiredText).arg(escapedForRichText(productName)));
}

LogMessage RealDeploymentOrchestrator::downloadFailedMessage(QString const& productName, QString const& reason)
{
    return {LogMessage::Severity::Error, tr("Download failed"),
            downloadFailedText(escapedForRichText(productName), escapedForRichText(reason)), Qt::RichText};
}

LogMessage RealDeploymentOrchestrator::installFailedMessage(QString const& productName, QString const& reason)
{
    return {LogMessage::Severity::Error, tr("Install failed"),
            installFailedText(escapedForRichText(productName), installationReasonAsRichText(reason)), Qt::RichText};
}

LogMessage RealDeploymentOrchestrator::successMessage(ProductDownload::eType type, QString const& productName)
{
    auto const name = escapedForRichText(productName);
    if (type == ProductDownload::Update) {
        return {LogMessage::Severity::Information, tr("Update successful"), tr("%1 was successfully updated").arg(name),
                Qt::RichText};
    }
    return {LogMessage::Severity::Information, tr("Install successful"), tr("%1 was successfully installed").arg(name),
            Qt::RichText};
}

QString RealDeploymentOrchestrator::downloadFailedText(QString const& productName, QString const& reason)
{
    return tr("Downloading %1 failed: %2").arg(productName, reason);
}

QString RealDeploymentOrchestrator::installFailedText(QString const& productName, QString const& reason)
{
    return tr("Installing %1 failed: %2").arg(productName, reason);
}

void RealDeploymentOrchestrator::logSuccess(ProductDownload::eType type, QString const& productName)
{
    log(successMessage(type, productName));
}

LogMessage RealDeploymentOrchestrator::preventedMessage(QString const& text)
{
    return {LogMessage::Severity::Error, tr("Installation has been prevented"), text, Qt::RichText};
}

void RealDeploymentOrchestrator::log(LogMessage const& message)
{
    Q_EMIT logStateChanged(message);
}

} // namespace qv::cloud::client

#include "moc_RealDeploymentOrchestrator.cpp"
