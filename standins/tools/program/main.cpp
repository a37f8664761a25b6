#include "platform/Bundle.h"
#include "standins/tools/InstallTools.h"
#include "standins/tools/Installation.h"
#include "standins/tools/program/Tools.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>

using namespace standins::tools;

namespace {

struct Tool
{
    std::string_view name;
    void (*run)(Arguments const&);
};

constexpr std::array tools{
    Tool{"hdiutil", runHdiutil}, Tool{"installer", runInstaller}, Tool{"Installer", runInstaller},
    Tool{"open", runOpen},       Tool{"pkgutil", runPkgutil},     Tool{"xattr", runXattr},
};

void runUnderOwnName(Arguments const& arguments)
{
    if (arguments.size() != 2 || arguments[0] != "install-tools") {
        throw UsageError("install-tools ROOT");
    }
    installTools(arguments[1], qv::platform::executablePath());
}

} // namespace

/// Acts as the tool under whose name it was started.
int main(int argc, char** argv)
{
    auto const name = boost::filesystem::path(argv[0]).filename().string();
    auto const tool = std::ranges::find(tools, name, &Tool::name);
    try {
        (tool != tools.end() ? tool->run : runUnderOwnName)({argv + 1, argv + argc});
        return std::cout.flush() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (Refusal const& refusal) {
        std::cerr << refusal.what() << '\n';
    } catch (std::exception const& error) {
        std::cerr << name << ": " << error.what() << '\n';
    }
    return EXIT_FAILURE;
}
