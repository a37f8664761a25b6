#include "tests/support/SocketBuffers.h"

#include <fstream>
#include <locale>
#include <stdexcept>
#include <string>

namespace qv::test {

std::uint64_t largestReceiveBuffer()
{
    // The least, the first and the largest size of a receive buffer that the kernel sizes itself.
    std::string const settings = "/proc/sys/net/ipv4/tcp_rmem";
    std::ifstream file{settings};
    file.imbue(std::locale::classic());
    std::uint64_t least = 0;
    std::uint64_t first = 0;
    std::uint64_t largest = 0;
    if (!(file >> least >> first >> largest)) {
        throw std::runtime_error{"Cannot read " + settings};
    }
    return largest;
}

} // namespace qv::test
