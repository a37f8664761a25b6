#include "dravosdk/LaunchApplication.h"

#include "dravosdk/Exception.h"
#include "platform/process/Shell.h"

#include <boost/algorithm/string/replace.hpp>

namespace dravo::utils {

void LaunchApplication::launchApplication(std::string const& path)
{
    if (path.empty()) {
        throw Exception("Failed to launch application: no binary");
    }
    // The path comes from a file or from the daemon, and a quote in it must not end the word.
    auto const command = "'" + boost::replace_all_copy(path, "'", R"('\'')") + "' &";
    if (auto const status = qv::platform::runInShell(command); status != 0) {
        throw Exception("Failed to launch application: " + std::to_string(status));
    }
}

} // namespace dravo::utils
