#pragma once

#include "client/productstate/products/ProductResourcesRetrieval.h"
#include "sdk/ProductResource.h"

#include <atomic>

namespace qv::cloud::client {

class HalvexApi;

/// Fetches the resources of all products in one cloud call. Lives on the worker thread; `start` and `refreshing` are
/// safe to call from any thread.
class AllProductResourcesRetrieval final : public ProductResourcesRetrieval
{
    Q_OBJECT

public:
    explicit AllProductResourcesRetrieval(HalvexApi& api);

    void start() override;
    [[nodiscard]] bool refreshing() const override;

private:
    void onAllProductResourcesRetrievalResult(sdk::ProductResources const& resources);
    void onAllProductResourcesRetrievalFailure();
    void finish(QVector<ProductResource> const& resources);

    HalvexApi& m_api;
    std::atomic<bool> m_refreshing = false;
};

} // namespace qv::cloud::client
