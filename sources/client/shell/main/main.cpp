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
#include "platform/TemporaryFolderSweep.h"
#include "platform/process/Process.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QThreadPool>

#include <cstdio>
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

/// Platforms on which a window is seen by nobody.
bool hasWindows()
{
    auto const platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

/// Without its standard folders Portavo cannot start, and the log alone would leave the user guessing why it ended.
int reportFolderProblem(int& argc, char** argv, qv::platform::FolderProblem const& problem)
{
    auto const folder = QString::fromStdString(problem.folder.string());
    auto const reason = QString::fromStdString(problem.reason);
    auto const text =
        problem.remedy.empty()
            ? QCoreApplication::translate("main", "Portavo cannot start: the folder %1 could not be created (%2).")
                  .arg(folder, reason)
            : QCoreApplication::translate("main",
                                          "Portavo cannot start: it may not keep its temporary files in the folder %1 "
                                          "(%2). %3")
                  .arg(folder, reason, QString::fromStdString(problem.remedy));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QApplication const application(argc, argv);
    if (hasWindows()) {
        QMessageBox::critical(nullptr, QStringLiteral("Portavo"), text);
    }
    return EXIT_FAILURE;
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
    qv::platform::FolderProblem problem;
    // Lives until the very end, since everything of the run may put files in it.
    auto const temporaryFolder = qv::platform::enterRoot(problem);
    if (!temporaryFolder) {
        qCritical() << "Could not create the standard folders in" << qv::platform::root().c_str() << "-"
                    << problem.folder.c_str() << problem.reason.c_str();
        return reportFolderProblem(argc, argv, problem);
    }

    describeApplication();
    // Where the desktop has no folder dialog of its own, Qt's is made of widgets.
    QApplication const application(argc, argv);
    checkCommandLine(QCoreApplication::arguments());

    SingleInstanceGuard const guard;
    if (guard.isPrimary()) {
        readFontsMeanwhile();
        // Only the one instance that goes on; whatever another start holds stays anyway.
        qv::platform::removeTemporaryFoldersOfEndedRuns();
        return runPrimaryInstance(guard);
    }

    guard.sendToPrimary(QCoreApplication::arguments());
    return EXIT_SUCCESS;
}
