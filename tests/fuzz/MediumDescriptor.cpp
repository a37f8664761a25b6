// The descriptor "medium.pmd" at the root of a volume. A damaged one is refused with an exception that the volume
// monitor catches; an accepted one names its bundle and prints for the log.

#include "client/productstate/media/MediaDescriptor.h"
#include "tests/fuzz/Harness.h"

#include <exception>
#include <vector>

using namespace qv::cloud::client;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    MediaDescriptor descriptor;
    try {
        descriptor = toMediaDescriptor(std::vector(data, data + size));
    } catch (std::exception const&) {
        return 0;
    }
    FUZZ_CHECK(!isNull(descriptor.bundleUpid));
    FUZZ_CHECK(!toString(descriptor).empty());
    return 0;
}
