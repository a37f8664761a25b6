#include "helpertool/Shell.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qv::cloud::helper {

namespace {

struct ClosePipe
{
    void operator()(std::FILE* pipe) const { ::pclose(pipe); }
};

} // namespace

bool runCommand(std::string const& commandLine)
{
    return std::system(commandLine.c_str()) == 0;
}

std::string exec(std::string const& commandLine)
{
    std::unique_ptr<std::FILE, ClosePipe> const pipe(::popen(commandLine.c_str(), "re"));
    std::string output;
    std::array<char, 128> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        output += buffer.data();
    }
    return output;
}

} // namespace qv::cloud::helper
