#include "dravosdk/LaunchApplication.h"

#include "dravosdk/Exception.h"

#include <boost/algorithm/string/replace.hpp>

#include <cstdlib>

namespace dravo::utils {

void LaunchApplication::launchApplication(std::string const& path)
{
    if (path.empty()) {
        throw Exception("Failed to launch application: no binary");
    }
    // The path comes from a file or from the daemon, and a quote in it must not end the word.
    auto const command = "'" + boost::replace_all_copy(path, "'", R"('\'')") + "' &";
    if (auto const status = std::system(command.c_str()); status != 0) {
        throw Exception("Failed to launch application: " + std::to_string(status));
    }
}

} // namespace dravo::utils
