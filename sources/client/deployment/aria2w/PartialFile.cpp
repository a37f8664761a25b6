/*
 * Guards the two files of an unfinished download against loss and against paths that lead out of
 * its folder. Deletions and overwrites first pass `mayChange`, which compares fully resolved paths
 * through `liesInside`. `ControlFileBackup` keeps one copy in memory: `refresh` takes it while the
 * control file still has contents, and `repair` writes it back once that file is found empty. The
 * copy isn't tied to a path, so both have to be called for the same artifact.
 */
#include "client/deployment/aria2w/PartialFile.h"

#include "client/common/LoggingCategories.h"
#include "platform/files/Files.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QString>

#include <boost/filesystem/operations.hpp>

#include <filesystem>
#include <optional>
#include <system_error>

namespace qv::aria2w {
namespace {

using cloud::client::lcProductDownload;

std::string controlFileOf(std::string const& artifactPath)
{
    return artifactPath + ".aria2";
}

// `WriteOnly` truncates the file, so a failure may leave it empty or cut short. The flush hands
// Qt's buffer to the system, so that a full disk shows here and not unnoticed on closing.
bool overwrite(std::string const& path, std::string const& contents)
{
    QFile file(QString::fromStdString(path));
    auto const size = static_cast<qint64>(contents.size());
    return file.open(QIODevice::WriteOnly) && file.write(contents.data(), size) == size && file.flush();
}

/// Nothing when a part of the path cannot be looked at.
std::optional<std::filesystem::path> resolved(boost::filesystem::path const& path)
{
    std::error_code error;
    auto const absolute = std::filesystem::absolute(path.string(), error);
    // Unlike `canonical`, this accepts a path whose last parts don't exist yet.
    auto result = error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    return error ? std::nullopt : std::optional(std::move(result));
}

bool mayChange(boost::filesystem::path const& file, boost::filesystem::path const& folder)
{
    if (liesInside(file, folder)) {
        return true;
    }
    qCWarning(lcProductDownload).noquote()
        << "Leaving" << QString::fromStdString(file.string()) << "because it lies outside the download folder"
        << QString::fromStdString(folder.string());
    return false;
}

void removeInside(boost::filesystem::path const& file, boost::filesystem::path const& folder)
{
    boost::system::error_code ignored;
    // `symlink_status` doesn't follow links, so a dangling link counts as present. A missing file
    // ends here, without the warning from `mayChange`.
    if (boost::filesystem::symlink_status(file, ignored).type() != boost::filesystem::file_not_found
        && mayChange(file, folder)) {
        boost::filesystem::remove(file, ignored);
    }
}

} // namespace

bool liesInside(boost::filesystem::path const& path, boost::filesystem::path const& folder)
{
    auto const file = resolved(path);
    auto const base = resolved(folder);
    if (!file || !base) {
        return false;
    }
    // With the folder /d, the file /d/a gives "a" and is inside, /d itself gives "." and /d2/a
    // gives "../d2/a". Paths without a common root give an empty result. Whole path elements are
    // compared, so a name such as "..a" is still inside.
    auto const relative = file->lexically_relative(*base);
    return !relative.empty() && *relative.begin() != "." && *relative.begin() != "..";
}

bool hasControlFile(std::string const& artifactPath)
{
    boost::system::error_code ignored;
    return boost::filesystem::exists(controlFileOf(artifactPath), ignored);
}

void removePartialFile(std::string const& artifactPath, boost::filesystem::path const& folder)
{
    removeInside(controlFileOf(artifactPath), folder);
    removeInside(artifactPath, folder);
}

ControlFileBackup::ControlFileBackup(boost::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

void ControlFileBackup::refresh(std::string const& artifactPath)
{
    auto const controlFile = controlFileOf(artifactPath);
    if (!liesInside(controlFile, m_folder)) {
        return;
    }
    auto read = platform::readFileWithin(controlFile, maximumControlFileSize);
    if (!read.refusal.empty()) {
        qCWarning(lcProductDownload).noquote()
            << "Keeping no copy of" << QString::fromStdString(controlFile) << "-" << read.refusal.c_str();
    } else if (read.contents && !read.contents->empty()) {
        // An empty file never gets here, as it would replace the last good copy by the very damage
        // that `repair` mends.
        m_contents = std::move(*read.contents);
    }
}

void ControlFileBackup::repair(std::string const& artifactPath) const
{
    auto const controlFile = controlFileOf(artifactPath);
    boost::system::error_code error;
    // For a missing file `file_size` reports an error and not 0, so nothing is repaired.
    // `mayChange` comes last and so warns only about a file that is really empty.
    if (boost::filesystem::file_size(controlFile, error) != 0 || error || !mayChange(controlFile, m_folder)) {
        return;
    }

    if (m_contents.empty() || !overwrite(controlFile, m_contents)) {
        removePartialFile(artifactPath, m_folder);
    }
}

} // namespace qv::aria2w
