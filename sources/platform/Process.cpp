#include "platform/Process.h"

#include "platform/detail/Spawn.h"

namespace qv::platform {

bool startDetached(boost::filesystem::path const& program, std::vector<std::string> const& arguments)
{
    return detail::spawnDetached({.program = program, .arguments = arguments}).has_value();
}

} // namespace qv::platform
