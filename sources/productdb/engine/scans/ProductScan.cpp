#include "productdb/engine/scans/ProductScan.h"

#include "libs/qvlibs/gp/system/Thread.h"
#include "productdb/common/NameTable.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/products/ProductDB.h"

#include <functional>

namespace QV::FY3 {
namespace {

constexpr PA::NameTable<PA::eEngineOperation, 3> collScanNames{{
    {"Product Info Scan", PA::eOperationProductInfoScan},
    {"Product Scan", PA::eOperationProductScan},
    {"Complete Scan", PA::eOperationCompleteScan},
}};

} // namespace

ProductScan::ProductScan(EngineBase& engine, tScanRequest request, AccessGate::Hold gate,
                         std::shared_ptr<ProductInfoDB> productInfoDB, PA::locked_pointer<ProductDB> const& productDB)
    : Operation(engine, request.kind)
    , m_request(std::move(request))
    , m_gate(std::move(gate))
    , m_productInfoDB(std::move(productInfoDB))
    , m_productDB(productDB)
{
}

ProductScan::~ProductScan()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ProductScan::onRetired()
{
    m_gate.reset();
}

bool ProductScan::loadsInfos() const
{
    return getKind() != PA::eOperationProductScan;
}

bool ProductScan::scansProducts() const
{
    return getKind() != PA::eOperationProductInfoScan;
}

PA::eError ProductScan::startImpl()
{
    auto const name = PA::findName(collScanNames, getKind());
    if (!name) {
        return PA::ERROR_UNKNOWN;
    }
    logFormatted(eLogStep, "ProductScan::startImpl ({})", *name);
    m_thread = std::thread(&ProductScan::run, this);
    return PA::ERROR_NO_ERROR;
}

void ProductScan::run()
{
    qv::this_thread::set_name("ProductScan");

    // The client waits for the last message, whatever happens.
    auto result = PA::ERROR_OPERATION_FAILED;
    PA::OperationData data;
    try {
        result = perform();
    } catch (std::exception const& exception) {
        data.text = exception.what();
    }
    onOperationDone(result, data);
}

PA::eError ProductScan::perform()
{
    if (loadsInfos()) {
        performInfoScan();
    }
    if (getState() == eStateAbortRequested) {
        return PA::ERROR_OPERATION_ABORT;
    }
    if (scansProducts()) {
        performProductScan();
    }
    return PA::ERROR_NO_ERROR;
}

/// Finding nothing is no failure: the first start has no catalogue yet.
void ProductScan::performInfoScan()
{
    auto const lock = m_productDB.lock();
    if (m_request.folder.empty()) {
        loadInfosFromStandardSources();
    } else {
        loadInfosFromRequestedFolder();
    }
}

void ProductScan::loadInfosFromRequestedFolder()
{
    GP::FileName const source(GP::FileName::POSIX2HFSPath(m_request.folder));
    if (source.isFile()) {
        m_productInfoDB->readProductInfo(source, ProductInfoDB::eReadModeFull);
    } else {
        m_productInfoDB->loadProductInfosFromDirectory(source, ProductInfoDB::eReadModeFull);
    }
}

void ProductScan::loadInfosFromStandardSources()
{
    EngineLocations const locations;
    GP::FileName location;
    locations.getFYFileLocation(eFYLocationDatabase, location);
    m_productInfoDB->loadProductInfoDB(location);

    if (!m_productInfoDB->hintFileRead() && locations.getFYFileLocation(eFYLocationConfigDir, location)) {
        m_productInfoDB->loadProductInfosFromDirectory(location, ProductInfoDB::eReadModeFull);
    }
}

void ProductScan::performProductScan()
{
    auto const products = m_productDB.lock();
    if (m_request.target == decltype(m_request.target)(PA::SNPID())) {
        products->reset();
        products->setRegistrySubKey(m_request.registrySubKey);
        products->scanInstalledProducts(std::bind_front(&ProductScan::onProgress, this));
    } else {
        products->setRegistrySubKey(m_request.registrySubKey);
        std::visit([&](auto const& id) { products->scanForInstalledProduct(id); }, m_request.target);
    }
}

} // namespace QV::FY3
