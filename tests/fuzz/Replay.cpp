// Feeds a harness each file of the corpus folders on its command line once, as the fuzzer's first pass over a corpus
// does, so that the default build tests every committed input without libFuzzer.

#include "tests/fuzz/Harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> inputsOf(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> inputs;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::ranges::sort(inputs);
    return inputs;
}

std::vector<std::uint8_t> contentsOf(std::filesystem::path const& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    std::size_t count = 0;
    for (int argument = 1; argument < argc; ++argument) {
        for (auto const& input : inputsOf(argv[argument])) {
            std::fprintf(stderr, "Running %s\n", input.c_str());
            auto const bytes = contentsOf(input);
            // A copy of exactly its size, so that the address sanitizer sees a read past the end.
            auto const copy = std::make_unique<std::uint8_t[]>(bytes.size());
            std::ranges::copy(bytes, copy.get());
            LLVMFuzzerTestOneInput(copy.get(), bytes.size());
            ++count;
        }
    }
    std::printf("%zu inputs read\n", count);
    return count > 0 ? 0 : 1;
}
