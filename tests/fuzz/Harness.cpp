/*
 * Reports a failed check and aborts, and searches a folder tree for entries outside the allowed
 * folders by comparing paths alone.
 */
#include "tests/fuzz/Harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

void fail(char const* file, int line, char const* condition)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

bool writesStayIn(std::filesystem::path const& root, std::vector<std::filesystem::path> const& allowed)
{
    auto const leaves = [](std::filesystem::path const& relative) {
        return relative.empty() || *relative.begin() == "..";
    };
    auto const isAllowed = [&](std::filesystem::path const& path) {
        return std::ranges::any_of(allowed, [&](std::filesystem::path const& folder) {
            // The second test admits the folders on the way: with /r/a/b allowed, /r/a passes
            // because b lies below it, while /r/c fails both tests.
            return !leaves(path.lexically_relative(folder)) || !leaves(folder.lexically_relative(path));
        });
    };
    for (auto const& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!isAllowed(entry.path())) {
            std::fprintf(stderr, "Written outside: %s\n", entry.path().c_str());
            return false;
        }
    }
    return true;
}

} // namespace qv::fuzz
