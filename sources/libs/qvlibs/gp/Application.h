#pragma once

#include <cstddef>

namespace QV::GP {

/// Starts the base library, which reads the system's version. Call it before other threads run.
void init();

/// Undoes `init`.
void deInit();

/// The name under which the running program reports itself. Set it before other threads run.
class Application final
{
public:
    static constexpr std::size_t kMaxNameLength = 256;

    Application() = delete;

    /// A longer name is cut.
    static void setName(char const* name);

    /// Zero-terminated; "Velmora" until a name is set.
    static char s_pAppName[kMaxNameLength + 1];
};

} // namespace QV::GP
