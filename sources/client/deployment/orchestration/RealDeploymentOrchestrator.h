#pragma once

#include "client/common/LogMessage.h"
#include "client/deployment/orchestration/DeploymentOrchestrator.h"
#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductInstallation.h"
#include "uret/application/tracking/Send.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qv::cloud::client {

class DiskSpaceChecker;
class DownloadScheduler;
class IAvxCompatibilityChecker;
class IEasyPAL;
class InstallerManager;
class ProductInstallationsModel;
class RelevantProductsModel;
struct RelevantProduct;

/// Decides which download or installation comes next for a product, hands that step to whoever performs it, and learns
/// its result from the downloads model and the installations model.
///
/// A product from the cloud is downloaded and then installed. For one on an install medium, its update is downloaded
/// first; then the product is installed, and then the update.
class RealDeploymentOrchestrator final : public DeploymentOrchestrator
{
    Q_OBJECT

public:
    using DownloadEndedEvent = tracking::installation::DownloadEndedEvent;
    using InstallationEndedEvent = tracking::installation::InstallationEndedEvent;
    using InstallationAttemptEvent = tracking::installation::InstallationAttemptEvent;

    RealDeploymentOrchestrator(
        IEasyPAL const& pal, DownloadScheduler& scheduler, InstallerManager& installerManager,
        ProductDownloadsModel const& downloads, ProductInstallationsModel& installations,
        DiskSpaceChecker& diskSpaceChecker, RelevantProductsModel& relevantProducts,
        IAvxCompatibilityChecker const& avxChecker,
        tracking::Sender<DownloadEndedEvent> sendDownloadEnded = tracking::defaultSender<DownloadEndedEvent>(),
        tracking::Sender<InstallationEndedEvent> sendInstallationEnded =
            tracking::defaultSender<InstallationEndedEvent>(),
        tracking::Sender<InstallationAttemptEvent> sendAttempt = tracking::defaultSender<InstallationAttemptEvent>());

    void deploy(commons::DownloadID const& id) override;
    void deployAllFromNotInstalled() override;
    void deployAllFromAvailableUpdates() override;
    void pause(commons::UPID const& upid) override;
    void cancel(commons::UPID const& upid) override;

    /// After a sign-out, while the downloads model still lists that account's downloads: cancels every download of a
    /// deployment, which removes its partial file, and forgets those deployments and the delayed ones. A deployment
    /// whose installation the installer has already taken goes on to its end, as it would if the window were closed.
    void forgetAccount();

    /// What the user reads of an outcome. The names and reasons in them come from outside, and read as they stand.
    /// @{
    [[nodiscard]] static LogMessage avxRequiredMessage(QString const& productName);
    [[nodiscard]] static LogMessage downloadFailedMessage(QString const& productName, QString const& reason);
    [[nodiscard]] static LogMessage installFailedMessage(QString const& productName, QString const& reason);
    [[nodiscard]] static LogMessage successMessage(ProductDownload::eType type, QString const& productName);
    /// @}

Q_SIGNALS:
    void logStateChanged(qv::cloud::client::LogMessage const& message);

private:
    using Context = std::shared_ptr<EventContext>;
    /// One context for each product.
    using Batch = std::vector<Context>;

    /// What a batch does about a product that was installed earlier in this run of the application.
    enum class ReactionToAlreadyInstalled
    {
        Ignore,
        Refuse,
    };

    struct Deployment
    {
        /// `FullProduct`, which includes players, or `Update`.
        ProductDownload::eType type{};
        Context eventContext;
        /// The downloaded update of a medium's product that is being installed, kept for when the downloads it came
        /// from have been forgotten.
        std::optional<InstallableArtifact> updateToFollow{};
    };

    struct AcceptedProduct
    {
        RelevantFullProductDownloads downloads;
        Context eventContext;
    };

    // From a request to its first steps.
    void deployAll(ProductDownload::eType type, QVector<RelevantProduct> const& products);
    Batch sortedByDisplayName(Batch batch) const;
    void deployByUpidsImpl(ProductDownload::eType type, Batch const& batch, ReactionToAlreadyInstalled reaction);
    std::optional<std::vector<AcceptedProduct>> acceptProducts(ProductDownload::eType type, Batch const& batch,
                                                               ReactionToAlreadyInstalled reaction);
    bool checkDiskSpace(std::vector<AcceptedProduct> const& products);
    void delay(Batch const& batch);
    void triggerDelayedDeployments();
    void deployUnchecked(RelevantFullProductDownloads const& downloads, Context const& context);
    void deployUnchecked(ProductDownload const& download, Context const& context);

    // From the end of one step to the next.
    void triggerNextStep(ProductDownload const& download);
    bool waitsForProductOnMedium(ProductDownload const& download, Deployment const& deployment) const;
    void installProductOnMedium(ProductDownload const& update, Context const& context);
    void startInstallation(InstallableArtifact const& artifact);
    void triggerNextStepAfterProductInstallationChanged(commons::UPID const& upid, ProductInstallation const& before,
                                                        ProductInstallation const& after);
    void continueAfterInstallation(InstallableArtifact const& artifact);
    std::optional<InstallableArtifact> updateToFollow(InstallableArtifact const& installed) const;

    [[nodiscard]] bool isWithInstaller(commons::UPID const& upid) const;
    void keepUpdateToFollow(commons::UPID const& upid);

    RelevantFullProductDownloads downloadsOf(ProductDownload::eType type, commons::UPID const& upid) const;
    std::vector<commons::DownloadID> downloadIDsImpl(commons::UPID const& upid) const;

    /// Returns the context that the deployment goes by.
    Context recordDeployment(commons::UPID const& upid, Deployment const& deployment);
    std::optional<Deployment> activeDeployment(commons::UPID const& upid) const;
    std::optional<ProductDownload::eType> findAndRemoveActiveDeployment(commons::UPID const& upid);

    void logSuccess(ProductDownload::eType type, QString const& productName);
    static QString downloadFailedText(QString const& productName, QString const& reason);
    static QString installFailedText(QString const& productName, QString const& reason);
    /// `text` is rich text already.
    static LogMessage preventedMessage(QString const& text);
    void log(LogMessage const& message);

    IEasyPAL const& m_pal;
    DownloadScheduler& m_scheduler;
    InstallerManager& m_installerManager;
    ProductDownloadsModel const& m_downloads;
    ProductInstallationsModel& m_installations;
    DiskSpaceChecker& m_diskSpaceChecker;
    RelevantProductsModel& m_relevantProducts;
    IAvxCompatibilityChecker const& m_avxChecker;
    tracking::Sender<DownloadEndedEvent> m_sendDownloadEnded;
    tracking::Sender<InstallationEndedEvent> m_sendInstallationEnded;
    tracking::Sender<InstallationAttemptEvent> m_sendAttempt;

    // Neither mutex is held while anything outside its container is touched.
    mutable std::mutex m_activeDeploymentsMutex;
    /// An entry outlasts a pause or a cancel, and goes when its deployment succeeds or fails.
    std::map<commons::UPID, Deployment> m_activeDeployments;
    std::mutex m_delayedDeploymentsMutex;
    /// Full-product batches that wait to learn whether a product on an install medium has an update.
    std::vector<Batch> m_delayedDeployments;
};

} // namespace qv::cloud::client
