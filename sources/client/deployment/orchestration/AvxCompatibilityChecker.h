#pragma once

#include "client/deployment/orchestration/IAvxCompatibilityChecker.h"

#include <functional>

namespace qv::cloud::client {

/// Asks the processor, unless the process runs translated: translated code never has AVX. Keeps no state.
class AvxCompatibilityChecker final : public IAvxCompatibilityChecker
{
public:
    using Predicate = std::function<bool()>;

    explicit AvxCompatibilityChecker(Predicate hasAvx = isAvxCompatibleImpl,
                                     Predicate isAppleSilicon = isRunningOnAppleSilicon);

    [[nodiscard]] bool isAvxCompatible() const override;

    /// A processor that cannot be identified is given the benefit of the doubt.
    [[nodiscard]] static bool isAvxCompatibleImpl();
    [[nodiscard]] static bool isRunningOnAppleSilicon();

private:
    Predicate m_hasAvx;
    Predicate m_isAppleSilicon;
};

} // namespace qv::cloud::client
