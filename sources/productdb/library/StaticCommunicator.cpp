#include "productdb/library/StaticCommunicator.h"

#include "productdb/common/EngineVersion.h"
#include "productdb/library/StaticCommunicatorRequest.h"

// Connecting to the engine, its state and settings, and the scans it runs.
namespace QV::PA {

using FY3::Engine;

StaticCommunicator::~StaticCommunicator()
{
    deInit();
}

eError StaticCommunicator::init()
{
    m_initialized = true;
    return ERROR_NO_ERROR;
}

eError StaticCommunicator::deInit()
{
    disconnect();
    m_initialized = false;
    return ERROR_NO_ERROR;
}

eError StaticCommunicator::connect()
{
    if (!m_initialized) {
        return ERROR_NOT_INITIALIZED;
    }
    return callEngine([this](Engine& engine) {
        if (auto const error = engine.init()) {
            return error;
        }
        if (auto const error = engine.registerClient(this)) {
            return error;
        }
        m_connected = true;
        return ERROR_NO_ERROR;
    });
}

eError StaticCommunicator::disconnect()
{
    if (!m_initialized) {
        return ERROR_NOT_INITIALIZED;
    }
    if (!m_connected) {
        return ERROR_NO_ERROR;
    }
    return callEngine([this](Engine& engine) {
        auto const error = engine.unregisterClient(this);
        return error ? error : engine.deInit();
    });
}

eError StaticCommunicator::checkEngineVersion(VersionNumber const& required) const
{
    if (!m_connected) {
        return ERROR_NOT_CONNECTED;
    }
    return FY3::kEngineVersion < required ? ERROR_ENGINE_VERSION : ERROR_NO_ERROR;
}

CommunicationLayer::eEngineState StaticCommunicator::getEngineState()
{
    switch (m_connected ? Engine::get().getState() : Engine::eStateNotInitialized) {
    case Engine::eStateNotInitialized:
        return eEngineOff;
    case Engine::eStateReady:
        return eEngineReady;
    default:
        return eEngineChanging;
    }
}

eError StaticCommunicator::getProxySettings(std::string& host, unsigned int& port) const
{
    return forward([&](Engine& engine) { return engine.getProxySettings(host, port); });
}

eError StaticCommunicator::setProxySettings(std::string const& host, unsigned int port, bool persist)
{
    return forward([&](Engine& engine) { return engine.setProxySettings(host, port, persist); });
}

eError StaticCommunicator::abortOperation(ClientBase* /*client*/, eEngineOperation kind, bool wait)
{
    return forward([&](Engine& engine) { return engine.abortOperation(kind, wait); });
}

eError StaticCommunicator::startCompleteScanImpl(unsigned int& id, bool wait)
{
    return forward([&](Engine& engine) { return engine.startCompleteScan(this, id, wait); });
}

eError StaticCommunicator::startProductInfoScanImpl(unsigned int& id, bool wait)
{
    return startProductInfoScanImpl(id, {}, wait);
}

eError StaticCommunicator::startProductInfoScanImpl(unsigned int& id, std::string const& folder, bool wait)
{
    return forward([&](Engine& engine) { return engine.startLoadProductInfos(this, id, folder, wait); });
}

eError StaticCommunicator::startProductScanImpl(unsigned int& id, SNPID const& snpid, eAfterProductScan after,
                                                bool wait)
{
    return forward([&](Engine& engine) { return engine.startProductScan(this, id, snpid, after, {}, wait); });
}

eError StaticCommunicator::startProductScanImplUpid(unsigned int& id, UPID const& upid, eAfterProductScan after,
                                                    bool wait)
{
    return forward([&](Engine& engine) { return engine.startProductScan(this, id, upid, after, {}, wait); });
}

void StaticCommunicator::forwardOperationMessage(tMessageInfo const& info, eError error, OperationData const& data)
{
    onPAOperationMsg(info, error, data);
}

} // namespace QV::PA
