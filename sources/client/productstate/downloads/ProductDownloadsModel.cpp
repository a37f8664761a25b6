#include "client/productstate/downloads/ProductDownloadsModel.h"

namespace qv::cloud::client {

using commons::DownloadID;
using commons::UPID;

namespace {

ProductDownloadLookup lookUp(std::unordered_map<UPID, ProductDownload> const& downloads, UPID const& upid)
{
    auto const entry = downloads.find(upid);
    if (entry == downloads.end()) {
        return {};
    }
    return {ProductDownloadLookup::Found, entry->second};
}

} // namespace

template <typename Change>
void ProductDownloadsModel::modify(DownloadID const& id, Change change)
{
    QWriteLocker lock(&m_lock);
    auto download = find(id);
    if (!download) {
        return;
    }

    bool const announce = change(*download);
    store(*download);
    lock.unlock();

    if (announce) {
        Q_EMIT downloadStateChanged(*download);
    }
}

void ProductDownloadsModel::add(ProductDownloadBatch const& downloads, ProductDownload::eType type)
{
    bool const areUpdates = type == ProductDownload::Update;
    if (!areUpdates && type != ProductDownload::FullProduct && type != ProductDownload::Player) {
        return;
    }

    bool changed = false;
    QWriteLocker lock(&m_lock);
    for (auto entry = downloads.begin(); entry != downloads.end(); ++entry) {
        if (areUpdates) {
            changed |= mergeUpdate(entry.key(), entry.value());
        } else if (entry.value()) {
            changed |= mergeFullProduct(*entry.value());
        }
    }
    lock.unlock();

    if (changed) {
        Q_EMIT productDownloadsChanged();
    }
}

void ProductDownloadsModel::updateDownloadProgress(DownloadID const& id, int64_t remainingSeconds,
                                                   uint64_t remainingBytes, float progress)
{
    modify(id, [&](ProductDownload& download) {
        bool const advanced = download.remainingBytes() != remainingBytes;
        download.setProgress(progress);
        download.setRemainingSeconds(remainingSeconds);
        download.setRemainingBytes(remainingBytes);
        if (advanced) {
            download.setState(ProductDownload::Active);
        }
        return advanced;
    });
}

void ProductDownloadsModel::resetDownloadProgress(DownloadID const& id)
{
    modify(id, [](ProductDownload& download) {
        auto const before = download;
        download.setProgress(0);
        download.setRemainingSeconds(0);
        download.setRemainingBytes(static_cast<std::uint64_t>(download.fileSize()));
        return download != before;
    });
}

void ProductDownloadsModel::resetModel()
{
    QWriteLocker lock(&m_lock);
    m_upidByDownloadId.clear();
    m_updateKeysByDownloadId.clear();
    m_updates.clear();
    m_fullProductsOnMedia.clear();
    m_fullProducts.clear();
    lock.unlock();

    Q_EMIT modelReset();
}

UPID ProductDownloadsModel::upid(DownloadID const& id) const
{
    QReadLocker const lock(&m_lock);
    auto const entry = m_upidByDownloadId.find(id);
    return entry == m_upidByDownloadId.end() ? UPID{} : entry->second;
}

void ProductDownloadsModel::removeInstallMedia(QString const& path)
{
    bool changed = false;
    QWriteLocker lock(&m_lock);
    for (auto entry = m_fullProductsOnMedia.begin(); entry != m_fullProductsOnMedia.end();) {
        if (entry->second.installMediumPath() == path) {
            m_upidByDownloadId.erase(entry->second.downloadId());
            entry = m_fullProductsOnMedia.erase(entry);
            changed = true;
        } else {
            ++entry;
        }
    }
    lock.unlock();

    if (changed) {
        Q_EMIT productDownloadsChanged();
    }
}

ProductDownload ProductDownloadsModel::getProductDownloadByID(DownloadID const& id) const
{
    QReadLocker const lock(&m_lock);
    return find(id).value_or(ProductDownload());
}

ProductDownloadLookup ProductDownloadsModel::updateDownload(UPID const& upid,
                                                            commons::VersionNumber const& baseVersion) const
{
    QReadLocker const lock(&m_lock);
    auto const slot = m_updates.find({upid, baseVersion});
    if (slot == m_updates.end()) {
        return {};
    }
    if (!slot.value()) {
        return {ProductDownloadLookup::NoDownload};
    }
    return {ProductDownloadLookup::Found, *slot.value()};
}

ProductDownloadLookup ProductDownloadsModel::fullProductDownload(UPID const& upid) const
{
    QReadLocker const lock(&m_lock);
    return lookUp(m_fullProducts, upid);
}

ProductDownloadLookup ProductDownloadsModel::fullProductOnMedium(UPID const& upid) const
{
    QReadLocker const lock(&m_lock);
    return lookUp(m_fullProductsOnMedia, upid);
}

QVector<UPID> ProductDownloadsModel::downloadsOfType(ProductDownload::eType type) const
{
    QVector<UPID> upids;
    QReadLocker const lock(&m_lock);
    if (type == ProductDownload::FullProduct) {
        for (auto const& [upid, download] : m_fullProducts) {
            upids.append(upid);
        }
        for (auto const& [upid, download] : m_fullProductsOnMedia) {
            if (!m_fullProducts.contains(upid)) {
                upids.append(upid);
            }
        }
    } else if (type == ProductDownload::Update) {
        for (auto const& download : m_updates) {
            if (download && download->baseVersion() == commons::VersionNumber{}) {
                upids.append(download->upid());
            }
        }
    }
    return upids;
}

void ProductDownloadsModel::setDownloadState(DownloadID const& id, ProductDownload::eState state, Error const& error)
{
    modify(id, [&](ProductDownload& download) {
        if (download.state() == state) {
            return false;
        }
        download.setState(state);
        download.setFailureReason(error.userMessage);
        if (state == ProductDownload::Complete) {
            download.setProgress(0);
        }
        return true;
    });
}

void ProductDownloadsModel::setActualPathToDownloadedFile(DownloadID const& id, QString const& path)
{
    modify(id, [&](ProductDownload& download) {
        download.setActualPathToDownloadedFile(path);
        return false;
    });
}

bool ProductDownloadsModel::mergeUpdate(ProductDownloadKey const& key, std::optional<ProductDownload> const& download)
{
    auto slot = m_updates.find(key);
    if (slot == m_updates.end()) {
        // Even a new slot that stays empty is news: a deployment may be waiting to hear that there is no update.
        slot = m_updates.insert(key, std::nullopt);
    } else if (auto const& stored = slot.value()) {
        if (download && download->downloadId() == stored->downloadId()) {
            return false;
        }
        forgetUpdateKey(stored->downloadId(), slot.key());
    } else if (!download) {
        return false;
    }

    slot.value() = download;
    if (download) {
        m_upidByDownloadId[download->downloadId()] = download->upid();
        m_updateKeysByDownloadId[download->downloadId()].push_back(slot.key());
    }
    return true;
}

bool ProductDownloadsModel::mergeFullProduct(ProductDownload const& download)
{
    auto& downloads = download.hasLocalInstallMedia() ? m_fullProductsOnMedia : m_fullProducts;
    auto const [slot, isNew] = downloads.try_emplace(download.upid(), download);
    if (!isNew && slot->second.downloadId() == download.downloadId()) {
        return false;
    }

    slot->second = download;
    m_upidByDownloadId[download.downloadId()] = download.upid();
    return true;
}

void ProductDownloadsModel::forgetUpdateKey(DownloadID const& id, ProductDownloadKey const& key)
{
    auto& keys = m_updateKeysByDownloadId[id];
    std::erase(keys, key);
    if (keys.empty()) {
        m_updateKeysByDownloadId.erase(id);
    }
}

std::optional<ProductDownload> ProductDownloadsModel::find(DownloadID const& id) const
{
    auto const product = m_upidByDownloadId.find(id);
    if (product == m_upidByDownloadId.end()) {
        return std::nullopt;
    }

    if (auto const keys = m_updateKeysByDownloadId.find(id); keys != m_updateKeysByDownloadId.end()) {
        return m_updates.value(keys->second.front());
    }

    for (auto const* downloads : {&m_fullProductsOnMedia, &m_fullProducts}) {
        auto const lookup = lookUp(*downloads, product->second);
        if (lookup.found() && lookup.download.downloadId() == id) {
            return lookup.download;
        }
    }
    return std::nullopt;
}

void ProductDownloadsModel::store(ProductDownload const& download)
{
    auto const keys = m_updateKeysByDownloadId.find(download.downloadId());
    if (keys == m_updateKeysByDownloadId.end()) {
        auto& downloads = download.hasLocalInstallMedia() ? m_fullProductsOnMedia : m_fullProducts;
        downloads[download.upid()] = download;
        return;
    }

    // There is only one transfer, so every slot that offers this update has to show it.
    for (auto const& key : keys->second) {
        auto& stored = *m_updates[key];
        auto const baseVersion = stored.baseVersion();
        stored = download;
        stored.setBaseVersion(baseVersion);
    }
}

} // namespace qv::cloud::client

#include "moc_ProductDownloadsModel.cpp"
