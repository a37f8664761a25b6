#pragma once

// What the harnesses share. A harness is one format's reader called as the application calls it, with checks that go
// further than surviving the input: a check that fails aborts, which the fuzzer saves as a finding and the replay
// reports as a failed test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

namespace qv::fuzz {

[[noreturn]] void fail(char const* file, int line, char const* condition);

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::qv::fuzz::fail(__FILE__, __LINE__, #condition))

[[nodiscard]] inline std::string_view asText(std::uint8_t const* data, std::size_t size)
{
    return {reinterpret_cast<char const*>(data), size};
}

/// Whether every file and folder below `root`, links not followed, lies in one of the `allowed` folders below it or on
/// the way to one. A harness that lets a reader write into a root of its own tells by this that it wrote nowhere else.
[[nodiscard]] bool writesStayIn(std::filesystem::path const& root, std::vector<std::filesystem::path> const& allowed);

} // namespace qv::fuzz
