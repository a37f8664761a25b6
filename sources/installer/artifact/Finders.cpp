/*
 * Lists a folder and picks the installer in it by extension. Both searches go through `entriesOf`,
 * which reads the whole folder before an entry is judged and turns file-system errors into
 * `Exception`. Where several entries match, the first in directory order wins, and that order is
 * unspecified.
 */
#include "installer/artifact/Finders.h"

#include "installer/Exception.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace fs = boost::filesystem;

namespace qv::installer::util {

namespace {

constexpr std::array kKnownInstallerExtensions{".pkg", ".mpkg"};

struct Entry
{
    fs::path path;
    bool isFolder;
};

/// A missing folder has none.
std::vector<Entry> entriesOf(fs::path const& folder)
try {
    std::vector<Entry> entries;
    if (fs::exists(folder)) {
        for (auto const& entry : fs::directory_iterator(folder)) {
            entries.push_back({entry.path(), fs::is_directory(entry.path())});
        }
    }
    return entries;
} catch (fs::filesystem_error const& error) {
    throw Exception(Exception::Type::FileSystemError, error.what());
}

} // namespace

fs::path findInstallerExecutable(fs::path const& folder)
{
    auto const entries = entriesOf(folder);
    for (auto const& entry : entries) {
        // Case is ignored, and a folder counts as well as a file, so a lone "Setup.pkg" folder is
        // returned here rather than searched below.
        if (std::ranges::count(kKnownInstallerExtensions, lowerCaseExtension(entry.path)) != 0) {
            return entry.path;
        }
    }
    // Goes down only through a sole subfolder: one stray file beside it ends the search with
    // `InstallerNotFound`.
    if (entries.size() == 1 && entries.front().isFolder) {
        return findInstallerExecutable(entries.front().path);
    }
    throw Exception(Exception::Type::InstallerNotFound, "could not find the executable file");
}

fs::path findAppBundle(fs::path const& folder)
{
    for (auto const& entry : entriesOf(folder)) {
        if (entry.isFolder && entry.path.extension() == ".app") {
            return entry.path;
        }
    }
    throw Exception(Exception::Type::InstallerNotFound, "could not find the app bundle file");
}

std::string lowerCaseExtension(fs::path const& file)
{
    // The classic locale keeps the result independent of the user's language settings.
    return boost::algorithm::to_lower_copy(file.extension().string(), std::locale::classic());
}

} // namespace qv::installer::util
