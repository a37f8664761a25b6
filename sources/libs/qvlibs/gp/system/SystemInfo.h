#pragma once

namespace QV::GP {

/// The running operating system's version, filled by `QV::GP::init`.
class SystemInfo final
{
public:
    SystemInfo() = delete;

    /// Reads the version anew.
    static void init();

    static unsigned s_uMajorVersion;
    static unsigned s_uMinorVersion;
};

} // namespace QV::GP
