#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"
#include "productdb/engine/operations/Operation2.h"
#include "productdb/engine/operations/OperationDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace QV::FY3 {

class EngineDB;
class Product;
class ResourceManager;

/// Takes the resources of new and updated products into the managed tree, and records each product that succeeds.
/// Runs on the task scheduler, and always to the end of its list.
class ProductResourceScan final : public Operation2
{
public:
    /// Copies what it needs of the products, so the product database's mutex has to be held for this call only.
    ProductResourceScan(std::vector<Product const*> const& products, std::shared_ptr<EngineDB> engineDB,
                        std::shared_ptr<ResourceManager> resourceManager);

    [[nodiscard]] bool operator==(Operation2 const& other) const override;

private:
    struct tProduct
    {
        /// Only ever compared: the product may be gone by the time that the scan runs.
        Product const* identity = nullptr;
        qv::commons::UPID upid;
        bool upidGenerated = false;
        qv::commons::VersionNumber version;
        std::string contentDir;
        std::string installDir;
        /// What the product's shared folder may be called.
        std::vector<std::string> names;
    };

    [[nodiscard]] static tProduct describe(Product const& product);

    void onStartImpl() override;
    void onPauseImpl() override {}
    void onResumeImpl() override {}
    void onAbortImpl() override {}

    void perform();
    [[nodiscard]] bool scanProduct(tProduct const& product);
    [[nodiscard]] bool scanOwnFolder(char const* label, std::string const& folder);
    [[nodiscard]] bool scanSharedFolder(std::vector<std::string> const& names);

    std::shared_ptr<EngineDB> const m_engineDB;
    std::shared_ptr<ResourceManager> const m_resourceManager;
    std::vector<tProduct> m_products;
};

/// Describes a resource scan for the duration of the call that starts it.
class ProductResourceScanDef final : public OperationDefinition
{
public:
    ProductResourceScanDef(std::vector<Product const*> const& products, std::shared_ptr<EngineDB> engineDB,
                           std::shared_ptr<ResourceManager> resourceManager);

    [[nodiscard]] std::shared_ptr<Operation2> createOperation() const override;

private:
    std::vector<Product const*> const& m_products;
    std::shared_ptr<EngineDB> m_engineDB;
    std::shared_ptr<ResourceManager> m_resourceManager;
};

} // namespace QV::FY3
