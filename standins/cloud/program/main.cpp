#include "standins/cloud/Cloud.h"
#include "standins/common/StopSignals.h"

#include <boost/filesystem/operations.hpp>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <span>
#include <stdexcept>
#include <string>

namespace {

using standins::cloud::Cloud;
using standins::cloud::Options;

constexpr auto usage = "usage: standin_cloud --state DIR [--port N] [--products N] [--token-lifetime SECONDS]";
constexpr int exitAfterViolations = 3;

template <class Number>
Number toNumber(std::string const& text)
{
    Number number{};
    auto const* const end = text.data() + text.size();
    auto const result = std::from_chars(text.data(), end, number);
    if (result.ec != std::errc{} || result.ptr != end) {
        throw std::invalid_argument{usage};
    }
    return number;
}

Options parseOptions(std::span<char*> arguments)
{
    Options options;
    for (; arguments.size() >= 2; arguments = arguments.subspan(2)) {
        std::string const name = arguments[0];
        std::string const value = arguments[1];
        if (name == "--state") {
            options.stateFolder = boost::filesystem::absolute(value);
        } else if (name == "--port") {
            options.port = toNumber<std::uint16_t>(value);
        } else if (name == "--products") {
            options.generatedProducts = toNumber<std::size_t>(value);
        } else if (name == "--token-lifetime") {
            options.accessTokenLifetime = std::chrono::seconds{toNumber<unsigned>(value)};
        } else {
            break;
        }
    }
    // A token that is born expired would have its client refresh for ever.
    if (!arguments.empty() || options.stateFolder.empty() || options.accessTokenLifetime.count() == 0) {
        throw std::invalid_argument{usage};
    }
    return options;
}

int serve(Options const& options)
{
    standins::StopSignals const stopSignals;
    Cloud cloud{options};
    std::cout << "port=" << cloud.port() << " token=" << cloud.appToken() << std::endl;

    stopSignals.wait();

    auto const violations = cloud.log().violations();
    for (auto const& violation : violations) {
        std::cerr << "bad request: " << violation << '\n';
    }
    return violations.empty() ? EXIT_SUCCESS : exitAfterViolations;
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        return serve(parseOptions({argv + 1, argv + argc}));
    } catch (std::exception const& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
