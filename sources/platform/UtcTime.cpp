#include "platform/UtcTime.h"

#include <time.h>

namespace qv::platform {

std::optional<std::chrono::sys_seconds> parseUtcTime(std::string const& text)
{
    // Not std::get_time, which is content with a text that ends early.
    std::tm fields{};
    if (::strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &fields) == nullptr) {
        return std::nullopt;
    }
    return std::chrono::sys_seconds{std::chrono::seconds{::timegm(&fields)}};
}

} // namespace qv::platform
