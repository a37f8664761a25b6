#pragma once

#include "client/productstate/owned/OwnedProductsCheck.h"

#include <mutex>

namespace qv::cloud::client {

/// Products that count as owned whoever is signed in.
class StaticOwnedProductsCheck final : public OwnedProductsCheck
{
public:
    void setEnabled(bool) override {}
    void refresh() override {}
    void reset() override {}
    [[nodiscard]] bool refreshing() const override { return false; }
    [[nodiscard]] QSet<commons::UPID> ownedProducts() const override;
    [[nodiscard]] QVector<commons::UPID> ownedBundles() const override { return {}; }

    void setOwnedProducts(QSet<commons::UPID> const& products);

private:
    mutable std::mutex m_mutex;
    QSet<commons::UPID> m_products;
};

} // namespace qv::cloud::client
