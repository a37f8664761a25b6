#pragma once

#include <string>

// An unfinished download: the artifact, and beside it the control file in which aria2c notes what has arrived.
namespace qv::aria2w {

[[nodiscard]] bool hasControlFile(std::string const& artifactPath);

/// Removes both files, as far as it can.
void removePartialFile(std::string const& artifactPath);

/// On a full disk aria2c replaces its control file by an empty one, at which every later run fails. This keeps the last
/// good one of a run.
class ControlFileBackup
{
public:
    void refresh(std::string const& artifactPath);

    /// Puts the copy in the place of an empty control file. Failing that, the download has to start over and both files
    /// are removed.
    void repair(std::string const& artifactPath) const;

private:
    std::string m_contents;
};

} // namespace qv::aria2w
