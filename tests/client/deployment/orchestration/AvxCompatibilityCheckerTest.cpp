/*
 * Compares the checker's answer with the compiler's own processor query, then with probes passed
 * in, and expects a translated process to count as having no AVX even if the probe says yes.
 */
#include "client/deployment/orchestration/AvxCompatibilityChecker.h"

#include "platform/SystemFacts.h"

#include <gtest/gtest.h>

namespace qv::cloud::client {
namespace {

TEST(AvxCompatibilityChecker, AgreesWithTheCompilersViewOfThisProcessor)
{
    EXPECT_EQ(AvxCompatibilityChecker().isAvxCompatible(), __builtin_cpu_supports("avx") != 0);
    EXPECT_FALSE(AvxCompatibilityChecker([] { return false; }).isAvxCompatible());
}

TEST(AvxCompatibilityChecker, TranslatedCodeHasNoAvxWhateverTheProcessorSays)
{
    auto facts = platform::systemFacts();
    facts.operatingSystem.processTranslated = true;
    platform::overrideSystemFacts(facts);

    EXPECT_FALSE(AvxCompatibilityChecker([] { return true; }).isAvxCompatible());

    // EXPECT does not return on failure, so this is reached either way and the override does not
    // outlast the test.
    platform::overrideSystemFacts(std::nullopt);
}

} // namespace
} // namespace qv::cloud::client
