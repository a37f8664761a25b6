#include "helpertool/PathDepth.h"

#include "platform/SystemLog.h"

#include <algorithm>
#include <string>

namespace qv::cloud::helper {

namespace {

/// As much of a path as goes to the log: a request may name one of megabytes.
constexpr std::size_t loggedLength = 256;

} // namespace

bool liesTooDeep(std::string_view const path)
{
    std::size_t names = 0;
    // Counted no further than the limit, so a long path costs no more than a short one.
    for (auto rest = path; !rest.empty() && names <= deepestFolder;) {
        auto const end = std::min(rest.find('/'), rest.size());
        if (auto const name = rest.substr(0, end); !name.empty() && name != ".") {
            ++names;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    if (names <= deepestFolder) {
        return false;
    }
    std::string line = "error: ";
    line += path.substr(0, loggedLength);
    line += path.size() > loggedLength ? "...: " : ": ";
    line += "it lies more than " + std::to_string(deepestFolder) + " folders deep";
    platform::writeSystemLog(platform::LogPriority::Error, line);
    return true;
}

} // namespace qv::cloud::helper
