#pragma once

#include "client/productstate/relevant/RelevantProductsModel.h"

#include <mutex>
#include <unordered_map>

namespace qv::cloud::client {

/// At most one entry for each product, in the order of their arrival. Safe to use from any thread.
class RelevantProductsContainer
{
public:
    void addIfNotThere(RelevantProduct const& product);
    /// A replaced entry keeps its position.
    void updateOrAdd(RelevantProduct const& product);
    void clear();

    [[nodiscard]] QVector<RelevantProduct> products() const;
    [[nodiscard]] bool contains(commons::UPID const& upid) const;

private:
    /// Under the caller's lock: where the product's entry is, after appending it if there was none.
    int findOrAppend(RelevantProduct const& product);

    mutable std::mutex m_mutex;
    QVector<RelevantProduct> m_products;
    std::unordered_map<commons::UPID, int> m_positions;
};

} // namespace qv::cloud::client
