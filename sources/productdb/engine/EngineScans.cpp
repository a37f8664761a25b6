#include "productdb/engine/Engine.h"

#include "productdb/database/products/ProductDB.h"
#include "productdb/engine/scans/ProductResourceScan.h"
#include "productdb/engine/scans/ProductScan.h"

namespace QV::FY3 {
namespace {

PA::eError toError(eOperationResult result)
{
    switch (result) {
    case eResultOk:
        return PA::ERROR_NO_ERROR;
    case eResultInvalidArgument:
        return PA::ERROR_INVALID_ARGUMENT;
    case eResultInvalidRequest:
    case eResultInvalidState:
        return PA::ERROR_INVALID_REQUEST;
    case eResultAlreadyStarted:
        return PA::ERROR_OPERATION_RUNNING;
    case eResultTimeout:
        return PA::ERROR_OPERATION_TIMEOUT;
    case eResultUnknownError:
        break;
    }
    return PA::ERROR_UNKNOWN;
}

tScanRequest productScanRequest(decltype(tScanRequest::target) const& target, PA::eAfterProductScan after,
                                std::string const& registrySubKey)
{
    return {.kind = PA::eOperationProductScan,
            .target = target,
            .registrySubKey = registrySubKey,
            .scanResourcesAfterwards = after == PA::eAfterScanResourceScan};
}

} // namespace

PA::eError Engine::startCompleteScan(PA::ClientBase* client, unsigned int& id, bool wait)
{
    log("Engine::startCompleteScan", eLogCall);
    return startScan(client, id, {.kind = PA::eOperationCompleteScan, .scanResourcesAfterwards = true}, wait);
}

PA::eError Engine::startLoadProductInfos(PA::ClientBase* client, unsigned int& id, std::string const& folder, bool wait)
{
    log("Engine::startLoadProductInfos", eLogCall);
    return startScan(client, id, {.kind = PA::eOperationProductInfoScan, .folder = folder}, wait);
}

PA::eError Engine::startProductScan(PA::ClientBase* client, unsigned int& id, SNPID const& snpid,
                                    PA::eAfterProductScan after, std::string const& registrySubKey, bool wait)
{
    log("Engine::startProductScan", eLogCall);
    return startScan(client, id, productScanRequest(snpid, after, registrySubKey), wait);
}

PA::eError Engine::startProductScan(PA::ClientBase* client, unsigned int& id, UPID const& upid,
                                    PA::eAfterProductScan after, std::string const& registrySubKey, bool wait)
{
    log("Engine::startProductScan", eLogCall);
    return startScan(client, id, productScanRequest(upid, after, registrySubKey), wait);
}

PA::eError Engine::startScan(PA::ClientBase* client, unsigned int& id, tScanRequest request, bool wait)
{
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (request.kind == PA::eOperationProductScan && !m_infosLoaded) {
        return PA::ERROR_INVALID_REQUEST;
    }
    auto gate = m_productGate.hold(false);
    if (!gate) {
        return PA::ERROR_ENGINE_BUSY;
    }

    abortResourceScan();
    auto scan = std::make_shared<ProductScan>(*this, std::move(request), std::move(gate), m_productInfoDB, m_productDB);
    return startOperation(client, id, std::move(scan), wait);
}

/// A scan that failed counts too.
void Engine::onOperationDone(Operation& operation, eError /*error*/, PA::OperationData const& /*data*/)
{
    auto const* scan = dynamic_cast<ProductScan const*>(&operation);
    if (scan && scan->loadsInfos()) {
        m_infosLoaded = true;
    }
    if (scan && scan->scansProducts()) {
        m_productsScanned = true;
        if (scan->scansResourcesAfterwards()) {
            startResourceScan();
        }
    }
}

void Engine::onOperationReported(Operation& operation)
{
    if (dynamic_cast<ProductScan const*>(&operation)) {
        PA::NotificationData data;
        notifyClients(PA::eNotificationScanFinished, data);
    }
}

PA::eError Engine::startResourceScan()
{
    log("Engine::startResourceScan", eLogCall);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (!m_productsScanned) {
        return PA::ERROR_INVALID_REQUEST;
    }

    auto const products = m_productDB.lock();
    std::vector<Product const*> installed;
    products->getInstalledProducts(installed);

    std::uint32_t id = m_resourceScanID;
    auto const result = OperationManager::get().startOperation(
        this, ProductResourceScanDef(installed, m_engineDB, m_resourceManager), id);
    m_resourceScanID = id;
    return toError(result);
}

void Engine::abortResourceScan()
{
    if (m_resourceScanID != 0 && OperationManager::get().abortOperation(this, m_resourceScanID, true) == eResultOk) {
        log("ResourceScan aborted", eLogEvent);
    }
}

} // namespace QV::FY3
