#pragma once

#include <boost/filesystem/operations.hpp>

namespace standins::packages {

/// A new hidden folder that goes, with all that it holds, when this object does.
class ScratchFolder
{
public:
    explicit ScratchFolder(boost::filesystem::path const& parent)
        : m_path(parent / boost::filesystem::unique_path(".scratch-%%%%%%%%%%%%"))
    {
        boost::filesystem::create_directories(m_path);
    }

    ~ScratchFolder()
    {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(m_path, ignored);
    }

    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    [[nodiscard]] boost::filesystem::path const& path() const { return m_path; }

private:
    boost::filesystem::path m_path;
};

} // namespace standins::packages
