/*
 * Owns the products and finds them through maps by UPID, names, SNPID and auth app id, which hold
 * plain pointers to them. The keys are taken from a product when it is added, so a changed record
 * needs `rebuild` and a changed display name needs `useInternalName`. Whatever removes products
 * has to renew or clear the maps as well.
 */
#include "productdb/database/products/ProductIndex.h"

#include <algorithm>
#include <set>

namespace QV::FY3 {
namespace {

std::vector<Product*> valuesOf(auto const& map)
{
    std::vector<Product*> products;
    products.reserve(map.size());
    for (auto const& entry : map) {
        products.push_back(entry.second);
    }
    return products;
}

} // namespace

Product& ProductIndex::insert(std::unique_ptr<Product> product)
{
    // Products are held by pointer, so they keep their address when the container grows, and the
    // maps can point to them.
    auto& stored = *m_products.emplace_back(std::move(product));
    addKeys(stored);
    return stored;
}

void ProductIndex::eraseIf(std::function<bool(Product const&)> const& matches)
{
    std::set<Product const*> leaving;
    for (auto const& product : m_products) {
        if (matches(*product)) {
            leaving.insert(product.get());
        }
    }
    if (leaving.empty()) {
        return;
    }

    // Every product drops its links to the leaving ones while all of them still exist; afterwards
    // those links would dangle.
    for (auto const& product : m_products) {
        product->forgetProducts(leaving);
    }
    std::erase_if(m_products, [&](auto const& product) { return leaving.contains(product.get()); });
    // Until this call the maps still point to the erased products.
    rebuild();
}

void ProductIndex::clear()
{
    clearKeys();
    m_products.clear();
}

void ProductIndex::rebuild()
{
    clearKeys();
    for (auto const& product : m_products) {
        addKeys(*product);
    }
}

void ProductIndex::useInternalName(Product& product)
{
    // The entry has to be found under the old display name, so this comes before the name changes.
    // Several products can share a name, hence the comparison by address.
    auto const [first, last] = m_byDisplayName.equal_range(product.getDisplayName());
    auto const entry = std::find_if(first, last, [&](auto const& candidate) { return candidate.second == &product; });
    if (entry != last) {
        m_byDisplayName.erase(entry);
    }

    product.setUseInternalName();
    m_byDisplayName.emplace(product.getDisplayName(), &product);
}

Product* ProductIndex::find(qv::commons::UPID const& upid) const
{
    auto const found = m_byUPID.find(upid);
    return found != m_byUPID.end() ? found->second : nullptr;
}

Product* ProductIndex::find(PA::SNPID const& snpid, bool includeDummies) const
{
    // One SNPID can lead to several products. Without dummies the search goes on to the first real
    // one, and gives null if there is none.
    for (auto* product : m_bySNPID.findAll(snpid)) {
        if (includeDummies || !product->getInfo().isDummy()) {
            return product;
        }
    }
    return nullptr;
}

Product* ProductIndex::findByDisplayName(std::string const& name) const
{
    // `lower_bound` gives the first entry not less than the name, which may belong to another
    // name, so the key is compared as well.
    auto const found = m_byDisplayName.lower_bound(name);
    return found != m_byDisplayName.end() && found->first == name ? found->second : nullptr;
}

std::vector<Product*> ProductIndex::inUPIDOrder() const
{
    return valuesOf(m_byUPID);
}

std::vector<Product*> ProductIndex::inDisplayNameOrder() const
{
    return valuesOf(m_byDisplayName);
}

void ProductIndex::addKeys(Product& product)
{
    auto const& info = product.getInfo();
    m_byUPID.emplace(info.getUPID(), &product);
    m_byDisplayName.emplace(product.getDisplayName(), &product);
    m_byInternalName.insert(info.getInternalName(), info.getUPID(), product);
    // A product can be found under each SNPID of its record, not only under the main one.
    for (auto const snpid : info.getSNPIDs()) {
        m_bySNPID.insert(snpid, info.getUPID(), product);
    }
    m_byAuthAppID.insert(info.getAuthAppID(), info.getUPID(), product);
}

void ProductIndex::clearKeys()
{
    m_byUPID.clear();
    m_byDisplayName.clear();
    m_byInternalName.clear();
    m_bySNPID.clear();
    m_byAuthAppID.clear();
}

} // namespace QV::FY3
