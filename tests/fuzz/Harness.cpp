#include "tests/fuzz/Harness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace qv::fuzz {

void fail(char const* file, int line, char const* condition)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

ScratchFolder::ScratchFolder()
{
    auto pattern = (std::filesystem::temp_directory_path() / "portavo-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        fail(__FILE__, __LINE__, "mkdtemp");
    }
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void ScratchFolder::clear() const
{
    for (auto const& entry : std::filesystem::directory_iterator(m_path)) {
        std::filesystem::remove_all(entry.path());
    }
}

std::filesystem::path ScratchFolder::write(std::string const& name, std::string_view bytes) const
{
    auto const file = m_path / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

bool ScratchFolder::holdsOnlyBelow(std::filesystem::path const& inside) const
{
    auto const leaves = [](std::filesystem::path const& relative) {
        return relative.empty() || *relative.begin() == "..";
    };
    for (auto const& entry : std::filesystem::recursive_directory_iterator(m_path)) {
        auto const& path = entry.path();
        bool const onTheWayDown = !leaves(inside.lexically_relative(path));
        if (path != inside && !onTheWayDown && leaves(path.lexically_relative(inside))) {
            return false;
        }
    }
    return true;
}

} // namespace qv::fuzz
