#pragma once

#include <boost/filesystem/operations.hpp>

#include <utility>

namespace qv::installer::util {

/// Owns a working file or folder of the installer, and deletes it with all that it holds. An empty path owns nothing.
class ScopedPath
{
public:
    ScopedPath() = default;
    explicit ScopedPath(boost::filesystem::path path)
        : m_path(std::move(path))
    {
    }

    ScopedPath(ScopedPath&& other) noexcept { m_path.swap(other.m_path); }

    ScopedPath& operator=(ScopedPath&& other) noexcept
    {
        m_path.swap(other.m_path);
        return *this;
    }

    ~ScopedPath()
    {
        if (boost::system::error_code ignored; !m_path.empty()) {
            boost::filesystem::remove_all(m_path, ignored);
        }
    }

    [[nodiscard]] boost::filesystem::path const& path() const { return m_path; }

private:
    boost::filesystem::path m_path;
};

} // namespace qv::installer::util
