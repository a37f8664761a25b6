// Runs the stand-in tracking service until it is signalled, and ends with a failure if a request broke the protocol.
// It prints its port once it is ready. With --point-application-here, the application under PORTAVO_ROOT reports to it.

#include "standins/common/StopSignals.h"
#include "standins/tracking/TrackingService.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string_view>

int main(int argc, char** argv)
try {
    auto const pointApplicationHere = argc == 2 && std::string_view(argv[1]) == "--point-application-here";
    if (argc > 1 && !pointApplicationHere) {
        throw std::invalid_argument("Usage: standin_tracking [--point-application-here]");
    }

    standins::StopSignals const stopSignals;
    standins::tracking::TrackingService const service;
    if (pointApplicationHere) {
        service.pointApplicationHere();
    }
    std::cout << service.port() << std::endl;

    stopSignals.wait();

    auto const violations = service.violations();
    for (auto const& violation : violations) {
        std::cerr << violation << '\n';
    }
    return violations.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (std::exception const& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
