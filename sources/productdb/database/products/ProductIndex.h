#pragma once

#include "productdb/database/info/SecondaryIndex.h"
#include "productdb/database/products/Product.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QV::FY3 {

/// Owns products and finds them by UPID, SNPID, host-application id and their names. The keys are copies, so a record
/// that changes underneath leaves the index stale, until `rebuild`, but never corrupt. Has no lock.
class ProductIndex final
{
public:
    /// The product's UPID must not be present yet.
    Product& insert(std::unique_ptr<Product> product);

    /// Destroys the products that match, after the remaining ones have dropped their links to them.
    void eraseIf(std::function<bool(Product const&)> const& matches);
    void clear();

    /// Takes all keys anew from the products.
    void rebuild();

    /// Switches a stored product to its internal name and moves it to that name's place.
    void useInternalName(Product& product);

    // Each gives null when nothing matches. Among several, the oldest product wins for a display name and the lowest
    // UPID otherwise.
    [[nodiscard]] Product* find(qv::commons::UPID const& upid) const;
    [[nodiscard]] Product* find(PA::SNPID const& snpid, bool includeDummies) const;
    [[nodiscard]] Product* findByDisplayName(std::string const& name) const;
    [[nodiscard]] Product* findByInternalName(std::string const& name) const
    {
        return m_byInternalName.findFirst(name);
    }

    [[nodiscard]] std::vector<Product*> inUPIDOrder() const;
    [[nodiscard]] std::vector<Product*> inDisplayNameOrder() const;
    [[nodiscard]] std::vector<Product*> withAuthAppID(unsigned int id) const { return m_byAuthAppID.findAll(id); }

private:
    void addKeys(Product& product);
    void clearKeys();

    std::vector<std::unique_ptr<Product>> m_products;
    std::map<qv::commons::UPID, Product*> m_byUPID;
    std::multimap<std::string, Product*> m_byDisplayName;
    SecondaryIndex<std::string, Product> m_byInternalName;
    SecondaryIndex<PA::SNPID, Product> m_bySNPID;
    SecondaryIndex<unsigned int, Product> m_byAuthAppID;
};

} // namespace QV::FY3
