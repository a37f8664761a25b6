// Stands in for the updater application. It installs nothing: it checks the hand-over that it gets and writes it to the
// root's "/var/log/updater.json", as {"pid", "installer", "bundle", "version"} or else as {"error"}. Nobody waits for
// this program, so that file is the only place where a bad hand-over can show.

#include "platform/Root.h"
#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr char recordFile[] = "/var/log/updater.json";
constexpr std::size_t argumentCount = 4;

void require(bool condition, std::string const& complaint)
{
    if (!condition) {
        throw std::invalid_argument(complaint);
    }
}

nlohmann::json readHandOver(std::vector<std::string> const& arguments)
{
    require(arguments.size() == argumentCount, "expected PID INSTALLER BUNDLE VERSION");
    auto const& pid = arguments[0];
    auto const& installer = arguments[1];
    auto const& bundle = arguments[2];
    auto const& version = arguments[3];

    require(std::regex_match(pid, std::regex(R"([1-9]\d*)")), "not a process ID: " + pid);
    require(fs::is_regular_file(installer), "no such installer: " + installer);
    require(fs::is_directory(bundle), "no such bundle: " + bundle);
    require(std::regex_match(version, std::regex(R"(\d+(\.\d+){3})")), "not a four-part version: " + version);
    return {{"pid", std::stoll(pid)}, {"installer", installer}, {"bundle", bundle}, {"version", version}};
}

bool record(nlohmann::json const& handOver)
{
    auto const file = qv::platform::systemPath(recordFile);
    fs::create_directories(file.parent_path());
    return qv::platform::replaceFile(file, handOver.dump() + '\n');
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        return record(readHandOver({argv + 1, argv + argc})) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (std::exception const& error) {
        std::cerr << "Portavo Updater: " << error.what() << '\n';
        record({{"error", error.what()}});
        return EXIT_FAILURE;
    }
}
