#include "libs/qvlibs/gp/files/FileSearch.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace QV::GP {
namespace {

FileName makeChild(std::string const& folderText, std::string level, bool isFolder)
{
    std::ranges::replace(level, ':', '/');
    FileName child;
    child.setPath(isFolder ? folderText + level : folderText);
    if (!isFolder) {
        child.setName(level);
    }
    return child;
}

} // namespace

FileSearch::FileSearch(FileType const& type, FileName const& folder, unsigned options)
    : m_type(type)
    , m_recursive((options & eRecursive) != 0)
{
    enter(folder, 0);
}

bool FileSearch::findNext(FileName& item, unsigned* depth)
{
    while (!m_pending.empty()) {
        auto next = std::move(m_pending.back());
        m_pending.pop_back();
        if (m_recursive && next.file.isFolder() && !next.isLink) {
            enter(next.file, next.depth + 1);
        }
        if (matches(next.file)) {
            item = std::move(next.file);
            if (depth != nullptr) {
                *depth = next.depth;
            }
            return true;
        }
    }
    return false;
}

void FileSearch::enter(FileName const& folder, unsigned depth)
{
    // A bundle is a folder that was named like a file, so the name part counts as a level.
    auto const folderText = folder.getPath() + folder.getName(FileName::eWithExtension) + kStrDirSeparator;
    auto const firstNew = static_cast<std::ptrdiff_t>(m_pending.size());

    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.getPosixPath(), error); !error && entry != end(entry);
         entry.increment(error)) {
        auto const name = entry->path().filename().string();
        std::error_code ignored;
        bool const isFolder = entry->is_directory(ignored);
        if (!name.starts_with('.') && (isFolder || entry->is_regular_file(ignored))) {
            m_pending.push_back({name, makeChild(folderText, name, isFolder), depth, entry->is_symlink(ignored)});
        }
    }
    std::ranges::sort(m_pending.begin() + firstNew, m_pending.end(), std::greater{}, &tItem::name);
}

bool FileSearch::matches(FileName const& item) const
{
    switch (m_type.id) {
    case eFileTypeUnknown:
        return true;
    case eFileTypeDirectory:
        return item.isFolder();
    default:
        return item.hasExtension(m_type.defaultExtension);
    }
}

} // namespace QV::GP
