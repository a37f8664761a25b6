#pragma once

#include "client/common/MetaTypes.h"
#include "client/productlists/PvAbstractListModel.h"
#include "client/productstate/products/Product.h"

#include <QString>
#include <QUrl>
#include <QVector>

#include <cstdint>
#include <unordered_map>

namespace qv::cloud::client {

/// One of the window's three lists of product cards. It gets its rows from one producer and the products' pictures and
/// texts from another, in either order, and joins the two. Lives on the GUI thread.
class DownloadListModel final : public PvAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(uint deployableCount READ deployableCount WRITE setDeployableCount NOTIFY deployableCountChanged)

public:
    enum eDeploymentSource : int
    {
        DownloadDeploymentSource,
        MediaDeploymentSource,
        /// From an install medium, with a downloaded update on top.
        MediaAndUpdateDownloadDeploymentSource,
    };
    Q_ENUM(eDeploymentSource)

    /// The name is the display role. The numbers are fixed, gaps included.
    enum DownloadRoles
    {
        DownloadIDRole = Qt::UserRole + 1,
        VersionRole,
        TotalBytesRole,
        StatusRole,
        RemainingSecondsRole,
        RemainingBytesRole,
        ProgressRole,
        DeploymentSourceRole,
        LocalInstallMediaNameRole,
        DownloadBytesRole,
        FailureReasonRole,
        CompanyRole,
        VendorRole,
        ListIconRole,
        ListIconHiResRole,
        CardIconRole,
        CardIconHiResRole,
        HeaderImageRole,
        HeaderImageHiResRole,
        HeaderBackgroundColorRole,
        DescriptionShortRole,
        ChangelogRole,
        WebsiteRole,
        BundleNameRole = 281,
        IsOemProductRole = 283,
        UpidRole,
        InstalledVersionRole,
        ContentDirRole,
        InstallDirRole,
        InstallDirVstRole,
        InstallDirVst64Role,
        ContentDirBrokenRole,
        InstallDirBrokenRole,
        InstallDirVstBrokenRole,
        InstallDirVst64BrokenRole,
        ArtifactAvailableRole,
        ProductIsImportableRole,
        OffersUpdateRole,
    };
    Q_ENUM(DownloadRoles)

    /// The numbers are fixed: automation scripts compare against them.
    enum eStatus : int
    {
        /// Nothing is going on.
        UnknownStatus = 0,

        FullProductDownloadQueuedStatus = 1,
        FullProductDownloadActiveStatus,
        FullProductDownloadProblemStatus,
        FullProductDownloadPausedStatus,
        FullProductDownloadFailedStatus,
        FullProductDownloadCompleteStatus,
        FullProductInstallQueuedStatus,
        FullProductInstallActiveStatus,
        FullProductInstallSuccessStatus,
        FullProductInstallFailedStatus,

        UpdateDownloadQueuedStatus = 16,
        UpdateDownloadActiveStatus,
        UpdateDownloadProblemStatus,
        UpdateDownloadPausedStatus,
        UpdateDownloadFailedStatus,
        UpdateDownloadCompleteStatus,
        UpdateInstallQueuedStatus,
        UpdateInstallActiveStatus,
        UpdateInstallSuccessStatus,
        UpdateInstallFailedStatus,

        /// A folder of the installed product is missing.
        InstallationBrokenStatus,
    };
    Q_ENUM(eStatus)

    /// One card. Each field is the role of the same name.
    struct Download
    {
        commons::UPID upid{};
        commons::DownloadID downloadID{};
        QString name{};
        /// The version on offer.
        QString version{};
        QString installedVersion{};
        quint64 totalBytes = 0;
        eStatus status = UnknownStatus;
        qint64 remainingSeconds = 0;
        quint64 remainingBytes = 0;
        /// Of the running step, from 0 to 1.
        float progress = 0;
        eDeploymentSource deploymentSource = DownloadDeploymentSource;
        QString localInstallMediaName{};
        QString failureReason{};
        quint64 downloadBytes = 0;
        QString company{};
        QString vendor{};
        QString listIcon{};
        QString listIconHiRes{};
        QString cardIcon{};
        QString cardIconHiRes{};
        QString headerImage{};
        QString headerImageHiRes{};
        QString headerBackgroundColor{};
        QString descriptionShort{};
        QString changelog{};
        QString website{};
        QString bundleName{};
        /// The product is a partner's.
        bool isOemProduct = false;
        QUrl contentDir{};
        QUrl installDir{};
        QUrl installDirVst{};
        QUrl installDirVst64{};
        bool contentDirBroken = false;
        bool installDirBroken = false;
        bool installDirVstBroken = false;
        bool installDirVst64Broken = false;
        /// There is something to download for the product.
        bool artifactAvailable = true;
        /// The product is a library that the user may add from a folder.
        bool productIsImportable = false;
        /// The row brings the installed product up to a newer version. An updates row without it offers the product
        /// whole again.
        bool offersUpdate = false;

        friend bool operator==(Download const&, Download const&) = default;
    };

    explicit DownloadListModel(QObject* parent = nullptr);
    ~DownloadListModel() override;

    int rowCount(QModelIndex const& parent = {}) const override;
    /// "?" for a role that the list does not have.
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// How many of the cards can be deployed, as their producer counts.
    uint deployableCount() const { return m_deployableCount; }

Q_SIGNALS:
    void countChanged(int count);
    void deployableCountChanged(uint deployableCount);

public Q_SLOTS:
    /// Does nothing for a product without a row.
    void refreshDownload(qv::commons::UPID upid, qv::cloud::client::DownloadListModel::eStatus status,
                         int64_t remainingSeconds, uint64_t remainingBytes, float progress, QString failureReason);
    void set(QVector<qv::cloud::client::DownloadListModel::Download> downloads);
    /// The products are kept, also over `clear`, for rows that arrive later.
    void updateResources(qv::cloud::client::ProductsList list);
    void clear();
    void setDeployableCount(uint deployableCount);
    void resetDeployableCount();

private:
    void emitChange(int row);
    /// Joins every row with its product, and reports each.
    void doUpdateResources();
    void joinProduct(Download& row) const;

    QVector<Download> m_rows;
    Matching<commons::UPID> m_matching;
    ProductsList m_products;
    /// The position in `m_products` of the product that a row with this UPID is joined with.
    std::unordered_map<commons::UPID, int> m_productByUpid;
    uint m_deployableCount = 0;
};

/// Brings a kept row up to date, and says whether anything differed. Leaves out what describes the product itself
/// (its makers, resources and `isOemProduct`), because a later record of the same product may come without it.
bool updateDownloadListModelDownload(DownloadListModel::Download const& source, DownloadListModel::Download& target);

/// Copies the product's pictures, header colour and description into the row.
void assignResources(DownloadListModel::Download& row, Product const& product);

/// Whether the product is a library of the sampler, which the user may add from a folder.
[[nodiscard]] bool isImportable(Product const& product);

} // namespace qv::cloud::client

// Rows are inserted and removed one at a time, so the vector has to shift them as plain memory.
Q_DECLARE_TYPEINFO(qv::cloud::client::DownloadListModel::Download, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(qv::cloud::client::DownloadListModel::Download)
