#pragma once

// What the harnesses share. A harness is one format's reader called as the application calls it, with checks that go
// further than surviving the input: a check that fails aborts, which the fuzzer saves as a finding and the replay
// reports as a failed test.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

namespace qv::fuzz {

[[noreturn]] void fail(char const* file, int line, char const* condition);

#define FUZZ_CHECK(condition) ((condition) ? static_cast<void>(0) : ::qv::fuzz::fail(__FILE__, __LINE__, #condition))

[[nodiscard]] inline std::string_view asText(std::uint8_t const* data, std::size_t size)
{
    return {reinterpret_cast<char const*>(data), size};
}

/// A folder of this process's own that a harness writes into, emptied for each input. `contains` tells whether the
/// folder holds nothing but what `inside` names, so a harness can show that a reader wrote nowhere else.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }

    /// Empties the folder.
    void clear() const;

    /// Writes `bytes` to a file of that name in the folder and returns its path.
    [[nodiscard]] std::filesystem::path write(std::string const& name, std::string_view bytes) const;

    /// True when every entry of the folder, links included, lies below `inside`, a folder within it.
    [[nodiscard]] bool holdsOnlyBelow(std::filesystem::path const& inside) const;

private:
    std::filesystem::path m_path;
};

} // namespace qv::fuzz
