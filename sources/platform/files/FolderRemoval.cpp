#include "platform/files/Folder.h"

#include "platform/SystemLog.h"
#include "platform/detail/FolderWalk.h"

#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <tuple>

// How a folder removes a tree inside it without following a link or emptying a folder of another user.
namespace qv::platform {

using detail::pathOf;

bool Folder::removeTree(std::string const& name) const
{
    auto const top = entry(name);
    if (!top) {
        return false;
    }
    if (top->kind != EntryKind::Folder) {
        return remove(name);
    }
    if (trustOf(*top) == Trust::WrongOwner) {
        return keepFolderOfAnotherUser(name);
    }

    // Only the folder at hand is open. Its parent is reopened through "..", and must be the one that we entered it
    // from: otherwise somebody has moved it, and what lies above it now is not ours to empty.
    // A level that keeps a folder of another user keeps the folders that hold it too.
    struct Level
    {
        std::string name;
        Identity identity;
        std::vector<std::string> folders;
        bool keeps = false;
    };
    std::vector<Level> levels;
    auto current = childToEmpty(name);
    for (auto next = name; current;) {
        auto const identity = current->identity();
        auto left = identity ? current->removeAllButFolders() : std::nullopt;
        if (!left) {
            return false;
        }
        levels.push_back({std::move(next), *identity, std::move(left->ours), left->keepsAFolderOfAnotherUser});

        while (!levels.empty() && levels.back().folders.empty()) {
            auto const finished = std::move(levels.back());
            levels.pop_back();
            if (levels.empty()) {
                if (finished.keeps) {
                    errno = EACCES;
                    return false;
                }
                return remove(finished.name);
            }
            auto parent = current->child("..");
            if (!parent) {
                return false;
            }
            if (parent->identity() != levels.back().identity) {
                errno = EBUSY;
                return false;
            }
            current = std::move(parent);
            if (finished.keeps) {
                levels.back().keeps = true;
            } else if (!current->remove(finished.name)) {
                return false;
            }
        }
        next = std::move(levels.back().folders.back());
        levels.back().folders.pop_back();
        current = current->childToEmpty(next);
    }
    return false;
}

std::optional<Folder> Folder::childToEmpty(std::string const& name) const
{
    // An archive may give a folder of ours a mode that keeps us out, and we must still be able to empty it.
    // Opened up only where it keeps us out, since a folder that stays, as one that holds another user's does, keeps
    // whatever mode it is given.
    if (auto const entry = this->entry(name);
        entry && entry->kind == EntryKind::Folder && entry->owner == ::geteuid() && !letsUsIn(name)) {
        std::ignore = setMode(name, entry->mode | S_IRWXU);
    }
    auto folder = child(name);
    // It was examined as ours before, so somebody has put theirs in its place since.
    if (folder && !isTrustedOwner(folder->owner())) {
        errno = EBUSY;
        return std::nullopt;
    }
    return folder;
}

bool Folder::keepFolderOfAnotherUser(std::string const& name) const
{
    writeSystemLog(LogPriority::Error,
                   (pathOf(m_descriptor.get()) / name).string() + " is a folder of another user: not removed");
    errno = EACCES;
    return false;
}

unsigned Folder::owner() const
{
    struct stat status = {};
    // One that cannot be examined is nobody's that we trust.
    return ::fstat(m_descriptor.get(), &status) == 0 ? status.st_uid : std::numeric_limits<unsigned>::max();
}

std::optional<Folder::Identity> Folder::identity() const
{
    struct stat status = {};
    if (::fstat(m_descriptor.get(), &status) != 0) {
        return std::nullopt;
    }
    return Identity{status.st_dev, status.st_ino};
}

std::optional<Folder::Left> Folder::removeAllButFolders() const
{
    auto const names = this->names();
    if (!names) {
        return std::nullopt;
    }
    Left left;
    for (auto const& name : *names) {
        auto const entry = this->entry(name);
        if (!entry) {
            return std::nullopt;
        }
        if (entry->kind != EntryKind::Folder) {
            if (!remove(name)) {
                return std::nullopt;
            }
        } else if (trustOf(*entry) != Trust::WrongOwner) {
            left.ours.push_back(name);
        } else {
            std::ignore = keepFolderOfAnotherUser(name);
            left.keepsAFolderOfAnotherUser = true;
        }
    }
    return left;
}

} // namespace qv::platform
