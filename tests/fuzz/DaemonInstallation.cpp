// The file that the daemon's installer leaves for its clients, naming the daemon to start. Any content gives a path
// or an exception that the daemon client catches.

#include "dravosdk/Path.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::test::TemporaryRoot const root;
    qv::test::writeFile(dravo::path::daemonSettings(), qv::fuzz::asText(data, size));
    try {
        (void)dravo::path::daemonExecutable();
    } catch (std::exception const&) {
    }
    return 0;
}
