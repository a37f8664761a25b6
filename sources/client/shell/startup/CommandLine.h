#pragma once

#include <QStringList>

namespace qv::cloud::client {

struct CommandLineOptions
{
    bool robotRpc = false;
    /// Only ever true together with `robotRpc`.
    bool robotQml = false;
};

/// Ends the process after "--help", "--version" or an unknown option, so call it before any thread runs. `arguments`
/// begins with the program.
void checkCommandLine(QStringList const& arguments);

/// Overlooks unknown options, since the arguments may be those that an earlier version saved.
CommandLineOptions parseCommandLine(QStringList const& arguments);

} // namespace qv::cloud::client
