#include "client/deployment/orchestration/AvxCompatibilityChecker.h"

#include "client/common/SystemQueries.h"

#include <libcpuid.h>

#include <utility>

namespace qv::cloud::client {

AvxCompatibilityChecker::AvxCompatibilityChecker(Predicate hasAvx, Predicate isAppleSilicon)
    : m_hasAvx(std::move(hasAvx))
    , m_isAppleSilicon(std::move(isAppleSilicon))
{
}

bool AvxCompatibilityChecker::isAvxCompatible() const
{
    return !m_isAppleSilicon() && m_hasAvx();
}

bool AvxCompatibilityChecker::isAvxCompatibleImpl()
{
    cpu_raw_data_t raw{};
    cpu_id_t processor{};
    if (cpuid_get_raw_data(&raw) < 0 || cpu_identify(&raw, &processor) < 0) {
        return true;
    }
    return processor.flags[CPU_FEATURE_AVX] != 0;
}

bool AvxCompatibilityChecker::isRunningOnAppleSilicon()
{
    return isRunningInRosettaMode() > 0;
}

} // namespace qv::cloud::client
