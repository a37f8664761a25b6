#include "helpertool/Shell.h"

#include "platform/SystemLog.h"
#include "platform/process/Shell.h"

#include <array>
#include <cstdio>
#include <tuple>

namespace qv::cloud::helper {

bool runCommand(std::string const& commandLine, platform::FileDescriptor const& handedOn)
{
    return platform::runInShell(commandLine, {}, handedOn) == 0;
}

void logCommand(std::string const& commandLine)
{
    platform::writeSystemLog(platform::LogPriority::Notice, "Preferences: (" + commandLine + ')');
}

std::string exec(std::string const& commandLine)
{
    std::string output;
    std::ignore = platform::runInShell(commandLine, [&output](std::FILE* stream) {
        std::array<char, BUFSIZ> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), stream)) {
            output += buffer.data();
        }
    });
    return output;
}

} // namespace qv::cloud::helper
