#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform {

struct OperatingSystem
{
    unsigned majorVersion = 0;
    unsigned minorVersion = 0;
    unsigned patchVersion = 0;
    /// The kernel's machine name: "x86_64" or "arm64".
    std::string machine;
    /// Whether this process runs translated on an Apple-silicon machine.
    bool processTranslated = false;
};

struct Processor
{
    std::string name;
    std::uint64_t maximumHertz = 0;
    unsigned physicalCores = 0;
    unsigned logicalCores = 0;
    unsigned coresPerPackage = 0;
};

struct GraphicsDevice
{
    std::string name;
    std::uint64_t memoryBytes = 0;
};

struct Graphics
{
    std::vector<GraphicsDevice> devices;
    unsigned openGlMajorVersion = 0;
    unsigned openGlMinorVersion = 0;
};

/// What the machine is. A fact that cannot be learnt is zero or empty.
struct SystemFacts
{
    OperatingSystem operatingSystem;
    std::string modelIdentifier;
    Processor processor;
    std::uint64_t memoryBytes = 0;
    Graphics graphics;
};

/// The one source of these facts: macOS 10.15.7 on x86_64, untranslated, with the host's model, processor and memory
/// and no graphics. The host is asked once. Safe to call from any thread.
[[nodiscard]] SystemFacts systemFacts();

/// Makes `systemFacts` describe another machine. Nothing returns to the real one.
void overrideSystemFacts(std::optional<SystemFacts> facts);

} // namespace qv::platform
