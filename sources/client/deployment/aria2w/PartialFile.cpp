#include "client/deployment/aria2w/PartialFile.h"

#include "platform/files/Files.h"

#include <QFile>

#include <boost/filesystem/operations.hpp>

namespace qv::aria2w {
namespace {

std::string controlFileOf(std::string const& artifactPath)
{
    return artifactPath + ".aria2";
}

bool overwrite(std::string const& path, std::string const& contents)
{
    QFile file(QString::fromStdString(path));
    auto const size = static_cast<qint64>(contents.size());
    return file.open(QIODevice::WriteOnly) && file.write(contents.data(), size) == size && file.flush();
}

} // namespace

bool hasControlFile(std::string const& artifactPath)
{
    boost::system::error_code ignored;
    return boost::filesystem::exists(controlFileOf(artifactPath), ignored);
}

void removePartialFile(std::string const& artifactPath)
{
    boost::system::error_code ignored;
    boost::filesystem::remove(controlFileOf(artifactPath), ignored);
    boost::filesystem::remove(artifactPath, ignored);
}

void ControlFileBackup::refresh(std::string const& artifactPath)
{
    if (auto contents = platform::readFile(controlFileOf(artifactPath)); contents && !contents->empty()) {
        m_contents = std::move(*contents);
    }
}

void ControlFileBackup::repair(std::string const& artifactPath) const
{
    auto const controlFile = controlFileOf(artifactPath);
    boost::system::error_code error;
    if (boost::filesystem::file_size(controlFile, error) != 0 || error) {
        return;
    }

    if (m_contents.empty() || !overwrite(controlFile, m_contents)) {
        removePartialFile(artifactPath);
    }
}

} // namespace qv::aria2w
