#include "client/common/ClientVersion.h"
#include "client/productstate/productinfo/ProductInfoDirectories.h"
#include "client/shell/ClientApplication.h"
#include "client/shell/MetaTypes.h"
#include "client/shell/ProcessLibraries.h"
#include "client/shell/logging/FileLogger.h"
#include "client/shell/startup/CommandLineArgumentsCache.h"
#include "client/shell/startup/SingleInstanceGuard.h"
#include "client/viewmodels/QmlBackend.h"
#include "platform/Root.h"
#include "platform/process/Process.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QThreadPool>

#include <cstdlib>

using namespace qv::cloud::client;

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Portavo"));
    QCoreApplication::setApplicationVersion(clientVersionText());
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

void removeLegacySettings()
{
    if (auto const folder = defaultUserProductInfoDirectory(); !folder.isEmpty()) {
        QFile::remove(folder + QStringLiteral("Portavo.xml"));
    }
}

// The first frame's text needs the system's fonts. Reading them takes a few milliseconds, which can pass while the
// services are built; whoever asks for a font earlier waits for the reading to end.
void readFontsMeanwhile()
{
    QThreadPool::globalInstance()->start([] { static_cast<void>(QFontDatabase().families()); });
}

int runPrimaryInstance(SingleInstanceGuard const& guard)
{
    FileLogger const fileLogger;
    qInfo().noquote() << "Portavo" << clientVersionText();
    try {
        removeLegacySettings();
        registerMetaTypes();
        registerQmlTypes();
        ProcessLibraries libraries;
        ClientApplication client(parseCommandLine(CommandLineArgumentsCache::restore(QCoreApplication::arguments())));
        QObject::connect(&guard, &SingleInstanceGuard::secondInstanceStarted, &client,
                         &ClientApplication::raiseMainWindow);
        QObject::connect(&client, &ClientApplication::firstFrameShown, &client,
                         [&libraries] { libraries.startXmlParser(); });
        return QCoreApplication::exec();
    } catch (std::exception const& error) {
        qCritical() << error.what();
        return EXIT_FAILURE;
    }
}

} // namespace

int main(int argc, char** argv)
{
    setLogMessagePattern();
    qv::platform::shareHeapAmongThreads();
    qv::platform::keepDescriptorsFromForkedPrograms();
    if (!qv::platform::enterRoot()) {
        qCritical() << "Could not create the standard folders in" << qv::platform::root().c_str();
        return EXIT_FAILURE;
    }

    describeApplication();
    // Where the desktop has no folder dialog of its own, Qt's is made of widgets.
    QApplication const application(argc, argv);
    checkCommandLine(QCoreApplication::arguments());

    SingleInstanceGuard const guard;
    if (guard.isPrimary()) {
        readFontsMeanwhile();
        return runPrimaryInstance(guard);
    }

    guard.sendToPrimary(QCoreApplication::arguments());
    return EXIT_SUCCESS;
}
