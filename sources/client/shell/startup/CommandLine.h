#pragma once

#include <QStringList>

namespace qv::cloud::client {

struct CommandLineOptions
{
    bool robotRpc = false;
    /// Only ever true together with `robotRpc`.
    bool robotQml = false;
};

/// `arguments` begins with the program. Ends the process after "--help", "--version" or an unknown option.
CommandLineOptions parseCommandLine(QStringList const& arguments);

} // namespace qv::cloud::client
