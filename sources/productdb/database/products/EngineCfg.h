#pragma once

namespace QV::FY3 {

/// Switches that move the products' preference domains out of the way of real ones. Set them before the engine starts.
struct EngineCfg
{
    [[nodiscard]] static bool isUnitTestsMode() { return s_bUnitTestsMode && !s_bIgnoreUnitTestsMode; }

    static inline bool s_bUnitTestsMode = false;
    static inline bool s_bIgnoreUnitTestsMode = false;
};

} // namespace QV::FY3
