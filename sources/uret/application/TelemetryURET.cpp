/*
 * Runs the usage-event library from construction to destruction and feeds it the application's
 * reports. The constructor registers the screens and the offline cache before it starts the
 * library, and then allows the transfer. Events are converted and queued at once, while statistics
 * wait in `m_lastStatistics` until the destructor adds them to the end event, queues that and only
 * then shuts the library down.
 */
#include "uret/application/TelemetryURET.h"

#include "uret/Uret.h"
#include "uret/application/EventConversion.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <utility>

namespace qv::cloud::client {
namespace {

constexpr auto configurationName = "Portavo";
constexpr std::size_t maxCachedEvents = 1500;

void addScreenSuperProperties()
{
    uret::ValueList resolutions;
    for (auto const* screen : QGuiApplication::screens()) {
        auto const size = screen->geometry().size();
        // Each screen becomes a list of two numbers, so a single 1920 by 1080 screen gives {{1920,
        // 1080}}. The casts choose the unsigned case of `Value`.
        resolutions.emplace_back(
            uret::ValueList{static_cast<std::uint64_t>(size.width()), static_cast<std::uint64_t>(size.height())});
    }
    // The count has to be read before the list is moved away.
    uret::addSuperProperty("Screen count", std::uint64_t{resolutions.size()});
    uret::addSuperProperty("Screen resolutions (x, y)", std::move(resolutions));
}

void setUpOfflineCache()
{
    QDir const folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // `writableLocation` only names the folder; this creates it, together with missing parents.
    folder.mkpath(QStringLiteral("."));
    uret::configureOfflineCache(folder.absoluteFilePath(QStringLiteral("uret_cache")).toStdString(), maxCachedEvents);
}

void addStatistics(uret::Event& event, Telemetry::UsageStatistics const& statistics)
{
    event["Feature:ProductViewStyle:LastUsed"] = statistics.productViewStyle;
    event["Feature:InstallAllFullProducts:ClickCount"] = statistics.installAllClickCount;
    event["Feature:ProductDetailView:OpenCount"] = statistics.productDetailOpenCount;
    event["Feature:UpdatesNotInstalled:Count"] = statistics.updatesNotInstalledCount;
}

} // namespace

TelemetryURET::TelemetryURET(commons::VersionNumber const& applicationVersion, httptransport::Transport& transport)
{
    addScreenSuperProperties();
    setUpOfflineCache();
    // The destructor builds the end event itself, so that the last statistics can go on it.
    uret::setAutomaticEndEvent(false);
    uret::init(configurationName, applicationVersion, uret::ApplicationFlavour::Productive, true, transport);
    uret::setTransferAllowed(true);
}

TelemetryURET::~TelemetryURET()
{
    auto event = uret::makeEndEvent();
    // If no statistics were ever logged, the end event leaves these properties out instead of
    // showing zeros.
    if (m_lastStatistics) {
        addStatistics(event, *m_lastStatistics);
    }
    log(event);
    uret::deInit();
}

void TelemetryURET::setEnabled(bool enabled)
{
    uret::setApplicationOptIn(enabled);
}

bool TelemetryURET::isEnabled() const
{
    return uret::isApplicationOptedIn();
}

void TelemetryURET::log(InstallationEvent const& event)
{
    // The converted event selects the `uret::Event` overload, so this does not call itself.
    log(toURETEvent(event));
}

void TelemetryURET::log(RelocationEvent const& event)
{
    log(toURETEvent(event));
}

void TelemetryURET::log(BatchRelocationEvent const& event)
{
    log(toURETEvent(event));
}

void TelemetryURET::log(UsageStatistics const& statistics)
{
    m_lastStatistics = statistics;
}

void TelemetryURET::log(uret::Event const& event)
{
    uret::enqueue(event, nullptr);
}

} // namespace qv::cloud::client
