#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

// An unfinished download: the artifact, and beside it the control file in which aria2c notes what has arrived. Whatever
// aria2c's output names, only files inside the download's folder are changed.
namespace qv::aria2w {

/// Whether `path` lies inside `folder` once both are made absolute and every ".." and link in them is resolved, so that
/// neither a name nor a link planted in the folder leads elsewhere.
[[nodiscard]] bool liesInside(boost::filesystem::path const& path, boost::filesystem::path const& folder);

[[nodiscard]] bool hasControlFile(std::string const& artifactPath);

/// Removes both files, as far as it can, when they lie inside `folder`. Anything else is left, and logged.
void removePartialFile(std::string const& artifactPath, boost::filesystem::path const& folder);

/// Far more than aria2c notes of the largest download, whose pieces take a bit each.
inline constexpr std::uint64_t maximumControlFileSize = 16 * 1024 * 1024;

/// On a full disk aria2c replaces its control file by an empty one, at which every later run fails. This keeps the last
/// good one of a run, and none that is larger than a control file can be.
class ControlFileBackup
{
public:
    /// `folder` is the download's.
    explicit ControlFileBackup(boost::filesystem::path folder);

    void refresh(std::string const& artifactPath);

    /// Puts the copy in the place of an empty control file. Failing that, the download has to start over and both files
    /// are removed.
    void repair(std::string const& artifactPath) const;

private:
    boost::filesystem::path m_folder;
    std::string m_contents;
};

} // namespace qv::aria2w
