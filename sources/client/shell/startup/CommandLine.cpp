/*
 * Reads the command line in two ways with the same set of options: a strict check that may end the
 * process, and a lenient reading that yields the options.
 */
#include "client/shell/startup/CommandLine.h"

#include <QCommandLineParser>

namespace qv::cloud::client {
namespace {

struct Parser : QCommandLineParser
{
    Parser()
    {
        addHelpOption();
        addVersionOption();
        addOptions({robotRpc, robotQml});
    }

    // Members are built before the constructor's body runs, so `addOptions` finds both options
    // complete.
    QCommandLineOption const robotRpc{"robotRpc", "Starts Robot RPC server on port 8270"};
    QCommandLineOption const robotQml{"robotQml", "Map QML objects and properties to robot keywords"};
};

} // namespace

void checkCommandLine(QStringList const& arguments)
{
    Parser().process(arguments);
}

CommandLineOptions parseCommandLine(QStringList const& arguments)
{
    Parser parser;
    // Unknown options only make `parse` return false, which is ignored here; the known ones are
    // still recorded.
    parser.parse(arguments);
    bool const robotRpc = parser.isSet(parser.robotRpc);
    // "--robotQml" alone gives false for both; together with "--robotRpc" it gives true for both.
    return {.robotRpc = robotRpc, .robotQml = robotRpc && parser.isSet(parser.robotQml)};
}

} // namespace qv::cloud::client
