#include "client/shell/startup/CommandLine.h"

#include <QCommandLineParser>

namespace qv::cloud::client {

CommandLineOptions parseCommandLine(QStringList const& arguments)
{
    QCommandLineOption const robotRpc("robotRpc", "Starts Robot RPC server on port 8270");
    QCommandLineOption const robotQml("robotQml", "Map QML objects and properties to robot keywords");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({robotRpc, robotQml});
    parser.process(arguments);

    return {.robotRpc = parser.isSet(robotRpc), .robotQml = parser.isSet(robotRpc) && parser.isSet(robotQml)};
}

} // namespace qv::cloud::client
