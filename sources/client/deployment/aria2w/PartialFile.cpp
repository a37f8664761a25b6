#include "client/deployment/aria2w/PartialFile.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <sstream>

namespace qv::aria2w {
namespace {

std::string controlFileOf(std::string const& artifactPath)
{
    return artifactPath + ".aria2";
}

bool overwrite(std::string const& path, std::string const& contents)
{
    std::ofstream file(path, std::ios::binary);
    file << contents;
    file.close();
    return file.good();
}

} // namespace

void removePartialFile(std::string const& artifactPath)
{
    boost::system::error_code ignored;
    boost::filesystem::remove(controlFileOf(artifactPath), ignored);
    boost::filesystem::remove(artifactPath, ignored);
}

void ControlFileBackup::refresh(std::string const& artifactPath)
{
    // Copying fails when it yields nothing, so a missing or empty file leaves the earlier copy.
    std::ostringstream contents;
    if (contents << std::ifstream(controlFileOf(artifactPath), std::ios::binary).rdbuf())
        m_contents = contents.str();
}

void ControlFileBackup::repair(std::string const& artifactPath) const
{
    auto const controlFile = controlFileOf(artifactPath);
    boost::system::error_code error;
    if (boost::filesystem::file_size(controlFile, error) != 0 || error)
        return;

    if (m_contents.empty() || !overwrite(controlFile, m_contents))
        removePartialFile(artifactPath);
}

} // namespace qv::aria2w
