/*
 * Starts a keyring on a bus of its own through a shell, which reports the bus address in a file,
 * and then points this process at that bus.
 */
#include "tests/support/keyring/PrivateKeyring.h"

#include "tests/support/Files.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace qv::test {

PrivateKeyring::PrivateKeyring(boost::filesystem::path const& folder)
    : m_wrapper(nullptr, ::pclose)
{
    // Created empty, so that polling finds a file before the shell writes.
    auto const addressFile = writeFile(folder / "bus-address", "");
    // Needed only while the shell starts, which inherits a copy.
    ScopedEnvironment const script("KEYRING_SCRIPT", WITH_PRIVATE_KEYRING);
    ScopedEnvironment const data("KEYRING_FOLDER", folder.string());

    // The keyring lives until cat's input closes, which also happens if this process crashes.
    m_wrapper.reset(::popen(R"(exec "$KEYRING_SCRIPT" --data "$KEYRING_FOLDER" \
        sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$KEYRING_FOLDER/bus-address"; exec cat')",
                            "we"));

    std::string address;
    // The newline is written last, so it marks a complete address.
    if (!m_wrapper || !waitUntil([&] { return (address = readFile(addressFile)).ends_with('\n'); })) {
        throw std::runtime_error("the private keyring did not start");
    }
    address.pop_back();
    m_busAddress.emplace("DBUS_SESSION_BUS_ADDRESS", address);
}

} // namespace qv::test
