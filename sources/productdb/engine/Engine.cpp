#include "productdb/engine/Engine.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/common/EngineVersion.h"
#include "productdb/common/StandardLogger.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/conditions/XMLValues.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/products/ProductDB.h"
#include "productdb/database/rules/AuthAppIDManager.h"
#include "productdb/database/updates/UpdateDB.h"
#include "productdb/engine/resources/ResourceManager.h"
#include "productdb/engine/scheduling/Network.h"
#include "productdb/engine/scheduling/TaskScheduler.h"

#include <functional>
#include <tuple>

namespace QV::FY3 {
namespace {

constexpr unsigned int kNumServiceThreads = 4;

/// Undoes the steps recorded so far, last first, unless all of them were committed.
class RollbackHelper
{
public:
    ~RollbackHelper()
    {
        for (auto step = m_steps.rbegin(); step != m_steps.rend(); ++step) {
            (*step)();
        }
    }

    void record(std::function<void()> undo) { m_steps.push_back(std::move(undo)); }
    void commit() { m_steps.clear(); }

private:
    std::vector<std::function<void()>> m_steps;
};

} // namespace

Engine& Engine::get()
{
    static Engine s_instance;
    return s_instance;
}

Engine::Engine()
{
    // The destructor needs these, and statics are destroyed in the reverse order of their construction.
    getLogger();
    Network::get();
    TaskScheduler::get();
    OperationManager::get();
    std::ignore = AuthAppIDManager::get();
}

Engine::~Engine()
{
    deInit();
}

void Engine::setPrivilegedPreferences(PrivilegedPreferences privileged)
{
    m_privileged = std::move(privileged);
}

PA::eError Engine::init()
{
    log("Engine::init", eLogCall);
    if (m_initialized) {
        return PA::ERROR_NO_ERROR;
    }

    createDatabases();
    setState(eStateInitializing, true);
    createConfiguration();
    initLogging();
    if (!startServices()) {
        return PA::ERROR_UNKNOWN;
    }
    addDefaultResourceDescriptors();

    log("Engine initialized", eLogEvent);
    m_initialized = true;
    setState(eStateReady, true);
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::deInit()
{
    log("Engine::deInit", eLogCall);
    if (!m_initialized) {
        return PA::ERROR_NO_ERROR;
    }

    setState(eStateShuttingDown, false);
    OperationManager::get().deInit();
    TaskScheduler::get().deInit();
    Network::get().deInit();
    abortAllOperations(true);

    if (auto const products = m_productDB.lock()) {
        products->reset();
        m_productInfoDB->reset();
    }
    m_state = eStateNotInitialized;
    m_updateDB.lock()->reset();

    log("Engine de-initialized", eLogEvent);
    StandardLogger::get().deInit();
    m_initialized = false;
    return PA::ERROR_NO_ERROR;
}

void Engine::createDatabases()
{
    m_productInfoDB = std::make_shared<ProductInfoDB>();
    m_engineDB = std::make_shared<EngineDB>(m_locations.getEngineDBPath());
    m_updateDB.reset(std::make_unique<UpdateDB>());
    m_resourceManager = std::make_shared<ResourceManager>(m_engineDB);
    m_categories.setResourceManager(m_resourceManager);

    ProductDB::tServices services{
        .privilegedPreferences = m_privileged,
        .scanMonolith = std::bind_front(&ResourceManager::scanMonolith, m_resourceManager),
        .loadImageFromClient = std::bind_front(&Engine::loadImageFromClient, this),
    };
    m_productDB.reset(std::make_unique<ProductDB>(m_productInfoDB, m_engineDB, std::move(services)));
}

void Engine::createConfiguration()
{
    auto const& preferences = m_locations.preferences();
    Network::get().setProxy(preferences.getUserString(FY_REGVAL_PROXYHOST).value_or(""),
                            preferences.getUserNumber(FY_REGVAL_PROXYPORT).value_or(0));
    Network::get().setUserAgent(createUserAgent());
}

void Engine::initLogging()
{
    auto const level = m_locations.preferences().getUserNumber(FY_REGVAL_LOGLEVEL);
    if (!level) {
        log("Could not read log-level from registry", eLogError);
        return;
    }

    GP::FileName file;
    if (*level != eLogOff && m_locations.getFYFileLocation(eFYLocationLogFile, file)) {
        file.setName("fy3.log");
        file.setType(GP::FileTypeManager::getStdType(GP::eFileTypeUnknown));
        StandardLogger::get().init(file, *level, Network::get().getUserAgent() + "\n\n");
    }
}

bool Engine::startServices()
{
    RollbackHelper rollback;
    rollback.record([] { StandardLogger::get().deInit(); });
    rollback.record([this] { abortAllOperations(true); });

    if (Network::get().init(kNumServiceThreads) != eServiceOk) {
        return false;
    }
    rollback.record([] { Network::get().deInit(); });

    if (TaskScheduler::get().init(kNumServiceThreads) != eServiceOk) {
        return false;
    }
    rollback.record([] { TaskScheduler::get().deInit(); });

    OperationManager::get().markInitialized();
    rollback.record([] { OperationManager::get().deInit(); });
    if (OperationManager::get().addGlobalClient(this) != eResultOk) {
        return false;
    }

    rollback.commit();
    return true;
}

void Engine::addDefaultResourceDescriptors()
{
    using Descriptor = PA::ResourceDescriptor;
    for (auto const& descriptor : {
             Descriptor{Descriptor::eStorageFiles, "image", {"png", "jpg"}},
             Descriptor{Descriptor::eStorageFiles, "database", {"db"}},
             Descriptor{Descriptor::eStorageFiles, "dist_database", {"json"}},
             Descriptor{Descriptor::eStorageJSONDistDatabase, "color", {}},
             Descriptor{Descriptor::eStorageJSONDistDatabase, "shortname", {}},
         }) {
        addResourceDescriptor(descriptor);
    }
}

bool Engine::setState(eState state, bool notify)
{
    logFormatted(eLogCall, "Engine::setState {}", static_cast<unsigned int>(state));
    if (state != eStateReady && m_state != eStateReady) {
        log("Engine::setState - could not set state", eLogWarning);
        return false;
    }
    if (m_state.exchange(state) != state && notify) {
        PA::NotificationData data;
        notifyClients(PA::eNotificationStateChanged, data);
    }
    return true;
}

std::string Engine::createUserAgent() const
{
    VersionNumber const system{GP::SystemInfo::s_uMajorVersion, GP::SystemInfo::s_uMinorVersion};
    return fmt::format("QV Mosswick Engine v{} (64bit) Mac {}", toFullString(kEngineVersion), toFullString(system));
}

PA::eError Engine::getProxySettings(std::string& host, unsigned int& port) const
{
    log("Engine::getProxySettings", eLogCall);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    auto const proxy = Network::get().getProxy();
    host = proxy.host;
    port = proxy.port;
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::setProxySettings(std::string const& host, unsigned int port, bool persist)
{
    log("Engine::setProxySettings", eLogCall);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    Network::get().setProxy(host, port);
    if (persist && !m_locations.preferences().storeProxy(host, port)) {
        log("Could not write proxy data to registry", eLogError);
        return PA::ERROR_OPERATION_FAILED;
    }
    return PA::ERROR_NO_ERROR;
}

bool Engine::loadImageFromClient(UIA::Picture& picture, std::string const& name) const
{
    PA::NeedImageNotificationData request;
    request.picture = &picture;
    request.name = name;
    notifyClients(PA::eNotificationNeedImage, request);
    return request.loaded;
}

} // namespace QV::FY3
