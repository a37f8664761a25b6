/*
 * Keeps the entries in a vector, which gives the order, and their indexes in a map by UPID, which
 * finds them. Both change under one lock, and single entries are never removed, so an index holds
 * until `clear`.
 */
#include "client/productstate/relevant/RelevantProductsContainer.h"

namespace qv::cloud::client {

void RelevantProductsContainer::addIfNotThere(RelevantProduct const& product)
{
    std::scoped_lock const lock(m_mutex);
    findOrAppend(product);
}

void RelevantProductsContainer::updateOrAdd(RelevantProduct const& product)
{
    std::scoped_lock const lock(m_mutex);
    m_products.replace(findOrAppend(product), product);
}

void RelevantProductsContainer::clear()
{
    std::scoped_lock const lock(m_mutex);
    m_products.clear();
    m_positions.clear();
}

QVector<RelevantProduct> RelevantProductsContainer::products() const
{
    std::scoped_lock const lock(m_mutex);
    return m_products;
}

bool RelevantProductsContainer::contains(commons::UPID const& upid) const
{
    std::scoped_lock const lock(m_mutex);
    return m_positions.contains(upid);
}

int RelevantProductsContainer::findOrAppend(RelevantProduct const& product)
{
    // With two entries, a new UPID gets index 2 and is appended there; a known one changes
    // nothing.
    auto const [position, isNew] = m_positions.try_emplace(product.upid, m_products.size());
    if (isNew) {
        m_products.append(product);
    }
    return position->second;
}

} // namespace qv::cloud::client
