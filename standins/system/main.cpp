// What the operating system and its user do to a root from outside the application, for the scripts and the journeys.

#include "helpertool/common/Common.h"
#include "platform/Root.h"
#include "platform/VolumeWatcher.h"
#include "platform/service/Launcher.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace qv;

constexpr int usageError = 2;
constexpr auto usage = R"(Usage, on the root that PORTAVO_ROOT names:
  standin_system stop-helper   stops the privileged helper tool if it runs
  standin_system eject NAME    ejects a volume, or prints why that was refused and fails
)";

int eject(std::string const& name)
{
    auto const result = platform::ejectVolume(platform::standardFolder(platform::StandardFolder::Volumes) / name);
    if (!result.ejected) {
        std::cerr << result.reason << '\n';
    }
    return result.ejected ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> const arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && arguments[0] == "stop-helper") {
        platform::stopService(platform::Service(cloud::helper::helperLabel));
        return EXIT_SUCCESS;
    }
    if (arguments.size() == 2 && arguments[0] == "eject") {
        return eject(arguments[1]);
    }
    std::cerr << usage;
    return usageError;
}
