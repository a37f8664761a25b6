#pragma once

#include "client/productstate/owned/OwnedProductsCheck.h"

#include <atomic>
#include <mutex>

namespace qv::cloud::client {

class HalvexApi;
class IScans;

/// What the cloud says that the account owns, and the player that every account does.
class ApiOwnedProductsCheck final : public OwnedProductsCheck
{
public:
    ApiOwnedProductsCheck(IScans& scans, HalvexApi& api);

    /// The check starts disabled.
    void setEnabled(bool enabled) override;
    /// Does nothing while the check is disabled or refreshing. The closing signals come from a thread of its own.
    void refresh() override;
    /// Forgets the products, but not the bundles.
    void reset() override;
    [[nodiscard]] bool refreshing() const override;
    [[nodiscard]] QSet<commons::UPID> ownedProducts() const override;
    [[nodiscard]] QVector<commons::UPID> ownedBundles() const override;

private:
    void retrieve();
    void finish();

    IScans& m_scans;
    HalvexApi& m_api;

    mutable std::mutex m_mutex;
    QSet<commons::UPID> m_products;
    QVector<commons::UPID> m_bundles;

    std::atomic<bool> m_enabled = false;
    std::atomic<bool> m_refreshing = false;
};

} // namespace qv::cloud::client
