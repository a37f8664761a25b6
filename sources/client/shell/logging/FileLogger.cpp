#include "client/shell/logging/FileLogger.h"

#include "client/common/Conversions.h"
#include "platform/LogLine.h"
#include "platform/Root.h"

#include <atomic>

namespace qv::cloud::client {
namespace {

constexpr qint64 fileSizeLimit = 10'000'000;

// Qt's message handler is a plain function, so what it needs cannot live in the logger.
std::atomic<QtMessageHandler> g_previousHandler;
std::recursive_mutex g_fileMutex;
RotatingLogFile* g_file = nullptr;

void logToFile(QtMsgType type, QString const& line)
{
    std::scoped_lock const lock(g_fileMutex);
    if (!g_file) {
        return;
    }
    g_file->append(line.toUtf8());
    if (type == QtFatalMsg) {
        g_file->flush();
    }
}

void handleMessage(QtMsgType type, QMessageLogContext const& context, QString const& message)
{
    // Messages quote servers, files and peers. The terminal behind the previous handler gets the escaped text too.
    auto const line = QString::fromStdString(platform::escapedForLog(message.toStdString()));
    logToFile(type, qFormatLogMessage(type, context, line));
    if (auto const previous = g_previousHandler.load()) {
        previous(type, context, line);
    }
}

void directMessagesTo(RotatingLogFile* file)
{
    std::scoped_lock const lock(g_fileMutex);
    g_file = file;
}

QDir logFolder()
{
    auto const chosen = qEnvironmentVariable("QV_CLIENT_LOG_FILE_LOCATION");
    return chosen.isEmpty() ? toQDir(standardFolder(platform::StandardFolder::UserLogs) / "Velmora") : QDir(chosen);
}

} // namespace

void setLogMessagePattern()
{
    qSetMessagePattern(QStringLiteral("[%{time yyyyMMdd h:mm:ss.zzz} %{if-debug}D%{endif}%{if-warning}W%{endif}"
                                      "%{if-critical}C%{endif}%{if-fatal}F%{endif}] %{threadid} %{message}"));
}

FileLogger::FileLogger()
{
    if (!qEnvironmentVariableIsSet("QV_CLIENT_DISABLE_FILE_LOGGING")) {
        directMessagesTo(&m_file.emplace(logFolder(), QStringLiteral("Portavo"), fileSizeLimit));
    }
    // Without a file, the terminal still gets its lines escaped.
    g_previousHandler = qInstallMessageHandler(handleMessage);
}

FileLogger::~FileLogger()
{
    qInstallMessageHandler(g_previousHandler);
    directMessagesTo(nullptr);
}

} // namespace qv::cloud::client
