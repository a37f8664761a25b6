#include "productdb/engine/scans/ProductResourceScan.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "productdb/common/EngineLocations.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/products/Product.h"
#include "productdb/engine/resources/ResourceManager.h"
#include "productdb/engine/resources/ResourceTree.h"

#include <algorithm>

namespace QV::FY3 {

using FileResourceUtilities::makeFolder;

namespace {

bool needsRescan(Product const& product)
{
    auto const change = product.getInstallationChange();
    return (change == Product::eNewInstallation || change == Product::eUpdated) && !product.getInfo().isUPIDGenerated();
}

} // namespace

ProductResourceScan::ProductResourceScan(std::vector<Product const*> const& products,
                                         std::shared_ptr<EngineDB> engineDB,
                                         std::shared_ptr<ResourceManager> resourceManager)
    : Operation2(eTypeProductResourceScan)
    , m_engineDB(std::move(engineDB))
    , m_resourceManager(std::move(resourceManager))
{
    bool const treeIsMissing = !GP::FileManager::existsDir(makeFolder(m_resourceManager->getGlobalBaseFolder()));
    if (treeIsMissing) {
        m_engineDB->clearResources();
    }
    for (auto const* product : products) {
        if (treeIsMissing || needsRescan(*product)) {
            m_products.push_back(describe(*product));
        }
    }
    logFormatted(eLogStep, "ProductResourceScan::ProductResourceScan : {} products need rescan", m_products.size());
}

bool ProductResourceScan::operator==(Operation2 const& other) const
{
    auto const* scan = dynamic_cast<ProductResourceScan const*>(&other);
    return scan && scan->m_engineDB == m_engineDB
           && std::ranges::equal(scan->m_products, m_products, {}, &tProduct::identity, &tProduct::identity);
}

ProductResourceScan::tProduct ProductResourceScan::describe(Product const& product)
{
    auto const& info = product.getInfo();
    std::vector names{info.getName(), info.getInternalName(), product.getFlavour().getName()};
    // An empty name would stand for the maker's whole folder.
    std::erase(names, std::string());
    names.erase(std::unique(names.begin(), names.end()), names.end());

    return {.identity = &product,
            .upid = info.getUPID(),
            .upidGenerated = info.isUPIDGenerated(),
            .version = product.getRecordedVersion(),
            .contentDir = product.getContentDir(),
            .installDir = product.getInstallDir(PA::eTargetStandalone),
            .names = std::move(names)};
}

void ProductResourceScan::onStartImpl()
{
    log("ProductResourceScan::onStartImpl", eLogStep);
    perform();
}

void ProductResourceScan::perform()
{
    log("ProductResourceScan::perform : started product resource scan", eLogStep);
    for (auto const& product : m_products) {
        // The next scan and the engine's shut-down wait for this one, so it has to end whatever a product does to it.
        try {
            if (scanProduct(product) && !product.upidGenerated) {
                m_engineDB->addOrUpdateProduct(product.upid, product.version);
            }
        } catch (std::exception const& exception) {
            logFormatted(eLogError, "ProductResourceScan::perform : {}", exception.what());
        }
    }
    log("ProductResourceScan::perform : end of product resource scan", eLogStep);
    onOperationDone(0, {}, false);
}

bool ProductResourceScan::scanProduct(tProduct const& product)
{
    bool const content = scanOwnFolder("content dir", product.contentDir);
    bool const install = scanOwnFolder("install dir", product.installDir);
    bool const shared = scanSharedFolder(product.names);
    return content && install && shared;
}

bool ProductResourceScan::scanOwnFolder(char const* label, std::string const& folder)
{
    if (folder.empty()) {
        return true;
    }
    logFormatted(eLogStep, "ProductResourceScan::perform : [{}] {}", label, folder);
    return m_resourceManager->scan(GP::FileName(folder));
}

bool ProductResourceScan::scanSharedFolder(std::vector<std::string> const& names)
{
    GP::FileName base;
    EngineLocations().getFYFileLocation(eFYLocationSharedProgramDir, base);

    for (auto const& name : names) {
        auto const folder = makeFolder(base.getPath() + name);
        if (GP::FileManager::existsDir(folder)) {
            logFormatted(eLogStep, "ProductResourceScan::perform : {}", folder.getFull());
            return m_resourceManager->scan(folder);
        }
        logFormatted(eLogWarning, "ProductResourceScan::perform : {} does not exist", folder.getFull());
    }
    return true;
}

ProductResourceScanDef::ProductResourceScanDef(std::vector<Product const*> const& products,
                                               std::shared_ptr<EngineDB> engineDB,
                                               std::shared_ptr<ResourceManager> resourceManager)
    : m_products(products)
    , m_engineDB(std::move(engineDB))
    , m_resourceManager(std::move(resourceManager))
{
}

std::shared_ptr<Operation2> ProductResourceScanDef::createOperation() const
{
    return std::make_shared<ProductResourceScan>(m_products, m_engineDB, m_resourceManager);
}

} // namespace QV::FY3
