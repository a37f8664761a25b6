#include "client/productstate/installations/ProductInstallationsModel.h"

namespace qv::cloud::client {

using Status = ProductInstallation::Status;

template <typename Change>
void ProductInstallationsModel::modify(commons::UPID upid, Change change)
{
    std::unique_lock lock(m_mutex);
    auto& stored = m_installations[upid];
    auto after = stored;
    change(after);
    if (after == stored) {
        return;
    }

    auto const before = std::exchange(stored, after);
    lock.unlock();
    Q_EMIT changed(upid, before, after);
}

ProductInstallation ProductInstallationsModel::get(commons::UPID const& upid) const
{
    std::scoped_lock const lock(m_mutex);
    auto const entry = m_installations.find(upid);
    return entry == m_installations.end() ? ProductInstallation{} : entry->second;
}

void ProductInstallationsModel::set(commons::UPID const& upid, ProductInstallation const& installation)
{
    modify(upid, [&](ProductInstallation& record) { record = installation; });
}

void ProductInstallationsModel::update(commons::UPID const& upid, SetQueued)
{
    modify(upid, [](ProductInstallation& record) { record.status = Status::Queued; });
}

void ProductInstallationsModel::update(commons::UPID const& upid, SetActive active)
{
    modify(upid, [&](ProductInstallation& record) {
        record.status = Status::Active;
        record.progress = active.progress;
    });
}

void ProductInstallationsModel::update(commons::UPID const& upid, SetSuccess)
{
    modify(upid, [](ProductInstallation& record) { record.status = Status::Success; });
}

void ProductInstallationsModel::update(commons::UPID const& upid, SetFailed const& failed)
{
    modify(upid, [&](ProductInstallation& record) {
        record.status = Status::Failed;
        record.error = failed.error;
    });
}

} // namespace qv::cloud::client

#include "moc_ProductInstallationsModel.cpp"
