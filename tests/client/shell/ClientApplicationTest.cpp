/*
 * Runs the complete client inside the test process, with its real window and view models, against
 * a test cloud. The fixture stores settings that point at that cloud and then builds the
 * application, which reads them as it starts. The tests reach view models by their key in the
 * window's property map and let the event loop run until a condition holds. They cover when the
 * window may close and when the first frame is announced.
 */
#include "client/shell/ClientApplication.h"

#include "client/common/settings/ApplicationSettings.h"
#include "client/common/settings/ConfigurationPersistor.h"
#include "client/shell/MetaTypes.h"
#include "client/shell/ProcessLibraries.h"
#include "client/shell/window/UnconnectedMainWindow.h"
#include "client/viewmodels/QmlBackend.h"
#include "client/viewmodels/ViewModels.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/tools/RootWithTools.h"

#include <QGuiApplication>
#include <QTimer>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using test::processEventsUntil;

/// The whole application in this process, where its window can be asked to close.
class RunningApplication : public testing::Test
{
protected:
    RunningApplication()
    {
        registerMetaTypes();
        registerQmlTypes();
        writeSettings();
        application.emplace(CommandLineOptions{});
    }

    // This body runs before the members are destroyed, so the faults are gone by the time the
    // application and then the cloud are taken down.
    ~RunningApplication() override { cloud.faults().clear(); }

    // None of these objects is passed to the application; the stored settings are the link between
    // them. They are loaded before they are changed, so that loading cannot undo the changes.
    void writeSettings()
    {
        ApplicationSettings settings;
        Configuration configuration;
        ConfigurationPersistor persistor{configuration, settings};
        persistor.load();
        test::pointAtCloud(configuration, cloud);
        configuration.setHideWelcomeScreen(true);
    }

    static UnconnectedMainWindow& window()
    {
        return dynamic_cast<UnconnectedMainWindow&>(*QGuiApplication::topLevelWindows().at(0));
    }

    // The key has to be in the map. An object of another type than the one asked for throws
    // std::bad_cast.
    template <typename ViewModel>
    static ViewModel& backend(QString const& key)
    {
        return dynamic_cast<ViewModel&>(*window().qmlPropertyMap().value(key).value<QObject*>());
    }

    // Sets exit code 1 first and then asks the window to close. The loop cannot end before this
    // callback returns, so a window that agrees still gets to replace the code with its own. If it
    // refuses, the 1 stays, and the loop ends in both cases.
    static bool closingEndsTheEventLoop()
    {
        constexpr int wentOn = 1;
        // As the timer's context it ties the callback to this call: once it is destroyed, the
        // callback can no longer run.
        QObject thisRun;
        QTimer::singleShot(0, &thisRun, [] {
            QCoreApplication::exit(wentOn);
            QCloseEvent close;
            QCoreApplication::sendEvent(&window(), &close);
        });
        return QCoreApplication::exec() != wentOn;
    }

    test::RootWithTools const root;
    test::BlessedHelper const helper;
    test::StrictCloud cloud;
    ProcessLibraries const libraries;
    // Declared last and so destroyed first, while the libraries, the cloud and the helper still
    // exist. It stays empty until the settings are written.
    std::optional<ClientApplication> application;
};

TEST_F(RunningApplication, RefusesToCloseUntilItsDownloadIsCancelled)
{
    // Holding the answer keeps the download under way for as long as the test needs it.
    cloud.faults().add({.path = "/files/", .hold = true});
    ASSERT_TRUE(processEventsUntil([] { return backend<SelfUpdateViewModel>("selfUpdate").upToDate(); }));
    backend<LogInViewModel>("login").login(standins::cloud::demoEmail, standins::cloud::demoPassword);
    auto const& products = backend<DownloadListFilterModel>("fullProductsModel");
    // Looks the row up again at each call, since the list may change in between. Without a match,
    // value(0) is an invalid index whose data is an empty string, which is what the wait below
    // tests for.
    auto const product = [&](int role) {
        auto const found = products.match(products.index(0, 0), Qt::DisplayRole, "Quillon Delay");
        return found.value(0).data(role).toString();
    };
    ASSERT_TRUE(processEventsUntil([&] { return !product(DownloadListModel::UpidRole).isEmpty(); }));
    auto& downloader = backend<DeploymentOrchestratorViewModel>("downloader");
    downloader.deploy(product(DownloadListModel::DownloadIDRole), product(DownloadListModel::UpidRole), false);
    // The request in the cloud's log proves that the download has begun before the window is asked
    // to close.
    ASSERT_TRUE(processEventsUntil([&] { return !cloud.log().requests("/files/").empty(); }));

    EXPECT_FALSE(closingEndsTheEventLoop());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(backend<ErrorWarningViewModel>("errorWarningModel").title(), "Portavo cannot close yet");

    downloader.cancel(product(DownloadListModel::UpidRole));
    ASSERT_TRUE(processEventsUntil(
        [&] { return application->reasonNotToClose() == ClientApplication::ReasonNotToClose::None; }));
    EXPECT_TRUE(closingEndsTheEventLoop());
}

TEST_F(RunningApplication, AnnouncesTheFirstFrameOnceAfterItIsSwapped)
{
    int announcements = 0;
    int framesBefore = 0;
    int frames = 0;
    QObject::connect(&window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    QObject::connect(&*application, &ClientApplication::firstFrameShown, [&] {
        framesBefore = frames;
        ++announcements;
    });

    ASSERT_TRUE(processEventsUntil([&] { return announcements == 1; }));
    // One swapped frame at the time of the announcement means that it came after the first swap
    // and before the second.
    EXPECT_EQ(framesBefore, 1);
    window().update();
    ASSERT_TRUE(processEventsUntil([&] { return frames > 1; }));
    // Delivers what is still queued after the second frame, so that a second announcement would be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(announcements, 1);
}

} // namespace
} // namespace qv::cloud::client
