#pragma once

namespace qv::uret {

/// The kind of build that reports. `Beta` and `Test` builds report to the test project.
enum class ApplicationFlavour
{
    Productive = 0,
    Beta = 1,
    Test = 2,
    Demo = 3,
};

} // namespace qv::uret
