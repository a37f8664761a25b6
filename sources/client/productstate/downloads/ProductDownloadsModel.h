#pragma once

#include "client/common/Error.h"
#include "client/productstate/downloads/ProductDownloadKey.h"
#include "client/productstate/downloads/ProductDownloadLookup.h"

#include <QObject>
#include <QReadWriteLock>

#include <unordered_map>
#include <vector>

namespace qv::cloud::client {

/// The one store of the downloads that the user can start: the account's full products and players, the products on
/// install media, and updates. Safe to use from any thread; receivers of its signals may call back into it.
///
/// Whatever names a download that the model does not hold does nothing, or gives an empty value.
class ProductDownloadsModel final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Downloads that the batch does not mention stay, and so does the record of one with an unchanged ID, so that a
    /// running download survives a refresh. A batch of any type but full product, player or update is ignored.
    Q_INVOKABLE void add(qv::cloud::client::ProductDownloadBatch const& downloads,
                         qv::cloud::client::ProductDownload::eType type);
    /// Signals, and makes the download active, only if `remainingBytes` has changed.
    Q_INVOKABLE void updateDownloadProgress(qv::commons::DownloadID const& id, int64_t remainingSeconds,
                                            uint64_t remainingBytes, float progress);
    Q_INVOKABLE void resetDownloadProgress(qv::commons::DownloadID const& id);
    Q_INVOKABLE void resetModel();
    Q_INVOKABLE qv::commons::UPID upid(qv::commons::DownloadID const& id) const;
    /// Removes the products of the medium that was mounted at `path`.
    Q_INVOKABLE void removeInstallMedia(QString const& path);

    [[nodiscard]] ProductDownload getProductDownloadByID(commons::DownloadID const& id) const;
    /// `baseVersion` is the version on an install medium, or null for the update of an installed product.
    [[nodiscard]] ProductDownloadLookup updateDownload(commons::UPID const& upid,
                                                       commons::VersionNumber const& baseVersion) const;
    [[nodiscard]] ProductDownloadLookup fullProductDownload(commons::UPID const& upid) const;
    [[nodiscard]] ProductDownloadLookup fullProductOnMedium(commons::UPID const& upid) const;

    /// For `FullProduct` the products with a full product or player anywhere, for `Update` the installed products with
    /// an update. Each appears once, in no particular order.
    [[nodiscard]] QVector<commons::UPID> downloadsOfType(ProductDownload::eType type) const;

    /// Does nothing, not even store the error, if the download is in that state already.
    void setDownloadState(commons::DownloadID const& id, ProductDownload::eState state, Error const& error = {});
    /// Signals nothing.
    void setActualPathToDownloadedFile(commons::DownloadID const& id, QString const& path);

Q_SIGNALS:
    void productDownloadsChanged();
    void downloadStateChanged(qv::cloud::client::ProductDownload const& productDownload);
    void modelReset();

private:
    using DownloadsByUpid = std::unordered_map<commons::UPID, ProductDownload>;

    /// Takes the lock and lets `change` work on the download; signals the result if `change` returns true.
    template <typename Change>
    void modify(commons::DownloadID const& id, Change change);

    // These run under the caller's lock. The two that merge say whether anything changed.
    bool mergeUpdate(ProductDownloadKey const& key, std::optional<ProductDownload> const& download);
    bool mergeFullProduct(ProductDownload const& download);
    void forgetUpdateKey(commons::DownloadID const& id, ProductDownloadKey const& key);
    std::optional<ProductDownload> find(commons::DownloadID const& id) const;
    void store(ProductDownload const& download);

    mutable QReadWriteLock m_lock;
    ProductDownloadBatch m_updates;
    DownloadsByUpid m_fullProductsOnMedia;
    DownloadsByUpid m_fullProducts;
    /// An entry may outlive the download that it was made for.
    std::unordered_map<commons::DownloadID, commons::UPID> m_upidByDownloadId;
    /// The slots that hold an update, the oldest first; never none. One update can be offered both for the version on a
    /// medium and for the installed product.
    std::unordered_map<commons::DownloadID, std::vector<ProductDownloadKey>> m_updateKeysByDownloadId;
};

} // namespace qv::cloud::client
