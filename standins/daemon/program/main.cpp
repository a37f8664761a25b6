#include "platform/Bundle.h"
#include "standins/common/StopSignals.h"
#include "standins/daemon/Daemon.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using standins::daemon::Daemon;
using standins::daemon::StateFolder;

constexpr int exitUsage = 2;
constexpr auto usage = R"(Usage: standin_dravo [COMMAND] [--state DIR]

Stands in for the Dravo daemon.

  serve    Answer on the daemon's ports until SIGTERM or SIGINT. Prints one line when ready. The default.
  install  Write the installation file into PORTAVO_ROOT, so that a client starts this program on DIR.
  status   Print "signed in as USER" or "signed out".

DIR keeps the log-in between runs. The default is the installed one, or else a folder beside the installation file.
)";

struct Arguments
{
    std::string command = "serve";
    std::optional<std::string> stateFolder;
};

std::optional<Arguments> parse(std::vector<std::string> const& words)
{
    Arguments arguments;
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (*word == "serve" || *word == "install" || *word == "status") {
            arguments.command = *word;
        } else if (*word == "--state" && word + 1 != words.end()) {
            arguments.stateFolder = *++word;
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

void serve(StateFolder const& state)
{
    standins::StopSignals const stopSignals;
    {
        Daemon const daemon(state);
        state.setProcessId(getpid());
        std::cout << "Dravo daemon ready on " << Daemon::requestEndpoint << std::endl;
        stopSignals.wait();
    }
    // Only now, so that whoever waits for the file to go finds the ports free.
    state.setProcessId(std::nullopt);
}

void run(Arguments const& arguments)
{
    auto const state = arguments.stateFolder ? StateFolder(*arguments.stateFolder) : StateFolder::installed();
    if (arguments.command == "install") {
        state.install(qv::platform::executablePath());
    } else if (arguments.command == "status") {
        auto const user = state.signedInUser();
        std::cout << (user ? "signed in as " + *user : "signed out") << '\n';
    } else {
        serve(state);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    auto const arguments = parse({argv + 1, argv + argc});
    if (!arguments) {
        std::cerr << usage;
        return exitUsage;
    }
    try {
        run(*arguments);
        return EXIT_SUCCESS;
    } catch (std::exception const& error) {
        std::cerr << "standin_dravo: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
