#include "uret/Uret.h"

#include "uret/Constants.h"
#include "uret/Sentry.h"
#include "uret/SingletonWorker.h"
#include "uret/SystemProperties.h"
#include "uret/config/Configuration.h"
#include "uret/config/EndpointConfiguration.h"

#include <chrono>
#include <optional>
#include <utility>

namespace qv::uret {
namespace {

/// Never destroyed: a process that exits without `deInit` has to leave the crash marker set.
std::optional<Sentry>& currentSentry()
{
    static auto* const sentry = new std::optional<Sentry>;
    return *sentry;
}

EventQueueManager::DynamicProperty secondsSince(std::chrono::steady_clock::time_point start)
{
    return [start](void* /*tag*/) -> Value {
        auto const elapsed = std::chrono::steady_clock::now() - start;
        return std::int64_t{std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()};
    };
}

} // namespace

void configureOfflineCache(boost::filesystem::path file, std::size_t maxEvents)
{
    SingletonWorker::getInstance().queueManager.configureOfflineCache(std::move(file), maxEvents);
}

void setAutomaticEndEvent(bool enabled)
{
    SingletonWorker::getInstance().automaticEndEvent = enabled;
}

void init(std::string const& configurationName, commons::VersionNumber const& version, ApplicationFlavour flavour,
          bool addSystemProperties, httptransport::Transport& transport)
{
    cfg::g_configuration.reset(configurationName);
    currentSentry().emplace(configurationName);

    auto& library = SingletonWorker::getInstance();
    library.httpClient.setTransport(&transport);
    auto const startTime = std::chrono::steady_clock::now();
    library.queueManager.restoreCache();
    if (addSystemProperties) {
        addGpSuperProperties(library.queueManager, version, flavour);
        library.queueManager.addDynSuperProperty(constants::property::time_since_app_start, secondsSince(startTime));
    }
    enqueue(makeStartEvent(), nullptr);

    cfg::useTestProject(flavour == ApplicationFlavour::Beta || flavour == ApplicationFlavour::Test);
    library.updateFromInternetAndStart();
}

void deInit()
{
    auto& library = SingletonWorker::getInstance();
    if (library.automaticEndEvent) {
        enqueue(makeEndEvent(), nullptr);
    }
    library.stop();
    library.httpClient.setTransport(nullptr);
    library.queueManager.storeCache();

    currentSentry().reset();
    cfg::g_configuration.reset();
}

void enqueue(Event event, void* tag)
{
    SingletonWorker::getInstance().enqueue(std::move(event), tag, {});
}

void addSuperProperty(std::string const& name, Value value)
{
    SingletonWorker::getInstance().queueManager.addSuperProperty(name, std::move(value));
}

void setTransferAllowed(bool allowed)
{
    SingletonWorker::getInstance().worker.setTransferAllowed(allowed);
}

bool isApplicationOptedIn()
{
    return cfg::g_configuration.getOptInStatus() != cfg::OptInStatus::OptedOut;
}

void setApplicationOptIn(bool optIn)
{
    if (!optIn) {
        // Passes the consent gate only if the user has not opted out already.
        enqueue(makeOptOutEvent(), nullptr);
    }
    cfg::g_configuration.setOptIn(optIn);
}

Event makeStartEvent()
{
    auto const& sentry = currentSentry();
    Event event("Application start", true);
    event[constants::property::abnormal_termination] = std::int64_t{sentry && sentry->previousRunAborted()};
    return event;
}

Event makeEndEvent()
{
    return {"Application end", true};
}

Event makeOptOutEvent()
{
    return {"Opt out", true};
}

} // namespace qv::uret
