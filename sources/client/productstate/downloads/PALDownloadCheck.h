#pragma once

#include "client/productstate/downloads/ProductDownloadKey.h"
#include "productdb/common/ProductTypes.h"
#include "sdk/ProductDownloadMetadataRequest.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace qv::cloud::client {

class HalvexApi;
class IEasyPAL;
class OwnedProductsModel;

/// Works out which downloads of one type the user can start: it fetches the account's download metadata, lets the
/// product library choose from it, and publishes what belongs to owned products.
///
/// Lives on the worker thread; its accessors are safe on any. No signal is emitted under its lock.
class PALDownloadCheck final : public QObject
{
    Q_OBJECT

public:
    enum class Status
    {
        /// No result yet, or a run is under way.
        None,
        Success,
        Failure,
    };
    Q_ENUM(Status)

    PALDownloadCheck(IEasyPAL& pal, HalvexApi& api, ProductDownload::eType type, OwnedProductsModel& ownedProducts);

    /// Whether `refresh` may start a run. False at first.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool refreshing() const { return m_refreshing; }
    Status status() const { return m_status; }

    /// While there are any, updates are looked for against these versions instead of the installed ones.
    std::vector<QV::PA::ProductWithVersion> productsWithVersion() const;
    void setProductsWithVersion(std::vector<QV::PA::ProductWithVersion> products);

public Q_SLOTS:
    /// Asks the cloud and returns. Does nothing while the check is disabled or a run is under way.
    void refresh();

    /// For the cloud's answers, which the owner connects. Every answer of the check's own artifact type is evaluated,
    /// whoever asked for it and even while the check is disabled; so one request refreshes all checks of that type.
    void productMetadataBulkRetrievalFinished(qv::cloud::sdk::ArtifactType artifactType, std::string const& json);
    void productMetadataBulkRetrievalFailed(qv::cloud::sdk::ArtifactType artifactType);

Q_SIGNALS:
    void refreshingChanged(bool b);
    void finished(qv::cloud::client::PALDownloadCheck::Status status);
    /// Never with an empty batch.
    void availableDownloads(qv::cloud::client::ProductDownloadBatch const& downloads,
                            qv::cloud::client::ProductDownload::eType type);

private:
    struct Findings
    {
        ProductDownloadBatch downloads;
        bool hasError = false;
    };

    Findings retrieveDownloads() const;
    void finish(Status status);

    IEasyPAL& m_pal;
    HalvexApi& m_api;
    ProductDownload::eType const m_type;
    OwnedProductsModel& m_ownedProducts;

    mutable std::mutex m_mutex;
    std::vector<QV::PA::ProductWithVersion> m_productsWithVersion;

    std::atomic<bool> m_enabled = false;
    std::atomic<bool> m_refreshing = false;
    std::atomic<Status> m_status = Status::None;
};

} // namespace qv::cloud::client
