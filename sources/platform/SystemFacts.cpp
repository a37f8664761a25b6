/*
 * Puts together the host's model, processor and memory from /proc, /sys and sysconf, beside a
 * fixed operating system version. An override answers first; without one, the host is read on the
 * first call that needs it, and later calls get copies of that result. A file that cannot be read
 * counts as empty text, which parses to 0, so callers see a blank fact and no error.
 */
#include "platform/SystemFacts.h"

#include "platform/detail/Override.h"
#include "platform/files/Files.h"

#include <boost/algorithm/string/trim.hpp>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <locale>
#include <set>
#include <sstream>

namespace qv::platform {

namespace {

constexpr std::uint64_t hertzPerKilohertz = 1'000;
constexpr std::uint64_t hertzPerMegahertz = 1'000'000;

constinit detail::Override<SystemFacts> factsOverride;

std::string trimmed(std::string const& text)
{
    return boost::algorithm::trim_copy(text, std::locale::classic());
}

std::string readLine(char const* file)
{
    return trimmed(readFile(file).value_or(""));
}

/// The whole number at the start of `text`, or 0.
std::uint64_t leadingNumber(std::string const& text)
{
    std::uint64_t number = 0;
    // Stops at the first character that is no digit, so "2400.123" gives 2400. Text without
    // leading digits, or a number too large for 64 bits, leaves the 0.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::uint64_t systemValue(int name)
{
    // sysconf gives -1 for a value it does not know, which the cast would turn into a huge number.
    return static_cast<std::uint64_t>(std::max(::sysconf(name), 0L));
}

Processor hostProcessor()
{
    Processor processor;
    std::string package;
    std::set<std::pair<std::string, std::string>> cores;

    std::istringstream lines(readFile("/proc/cpuinfo").value_or(""));
    for (std::string line; std::getline(lines, line);) {
        // A line without a colon becomes a key as a whole, with an empty value.
        auto const colon = std::min(line.find(':'), line.size());
        auto const key = trimmed(line.substr(0, colon));
        auto const value = trimmed(line.erase(0, colon + 1));
        if (key == "model name") {
            processor.name = value;
        } else if (key == "cpu MHz") {
            processor.maximumHertz = std::max(processor.maximumHertz, leadingNumber(value) * hertzPerMegahertz);
        } else if (key == "cpu cores") {
            processor.coresPerPackage = static_cast<unsigned>(leadingNumber(value));
        } else if (key == "physical id") {
            package = value;
        } else if (key == "core id") {
            // Core ids start again in each package, so only the pair names a core, and the set
            // merges the threads that share one: two packages with cores 0 and 1, two threads
            // each, give eight entries but four pairs. This relies on "physical id" coming before
            // "core id" in each block.
            cores.emplace(package, value);
        }
    }

    // The list above has only the current speeds, which is all that a virtual machine tells.
    if (auto const kilohertz = leadingNumber(readLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))) {
        processor.maximumHertz = kilohertz * hertzPerKilohertz;
    }
    processor.logicalCores = static_cast<unsigned>(systemValue(_SC_NPROCESSORS_ONLN));
    // Without any core ids, each logical core counts as a physical one.
    processor.physicalCores = cores.empty() ? processor.logicalCores : static_cast<unsigned>(cores.size());
    return processor;
}

SystemFacts hostFacts()
{
    return {
        .operatingSystem = {.majorVersion = 10, .minorVersion = 15, .patchVersion = 7, .machine = "x86_64"},
        .modelIdentifier = readLine("/sys/devices/virtual/dmi/id/product_name"),
        .processor = hostProcessor(),
        .memoryBytes = systemValue(_SC_PHYS_PAGES) * systemValue(_SC_PAGESIZE),
    };
}

} // namespace

SystemFacts systemFacts()
{
    if (auto facts = factsOverride.get()) {
        return std::move(*facts);
    }
    static auto const host = hostFacts();
    return host;
}

void overrideSystemFacts(std::optional<SystemFacts> facts)
{
    factsOverride.set(std::move(facts));
}

} // namespace qv::platform
