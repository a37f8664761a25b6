#include "platform/files/Trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qv::platform {

namespace {

constexpr unsigned root = 0;
constexpr unsigned rootsGroup = 0;
/// Enough for the group entry of nearly every system; one that needs more gets it on the next try.
constexpr std::size_t groupEntrySize = 1024;
/// A group entry larger than this is taken for a damaged database, and its group for no trusted one.
constexpr std::size_t largestGroupEntry = 1 << 20;

/// Calls `lookUp(&entry, buffer, size, &found)`, a reentrant look-up of the user or group database, with a buffer
/// that grows while the entry does not fit, and returns what it returns.
template <typename Entry, typename LookUp>
int lookUpEntry(Entry& entry, Entry*& found, std::vector<char>& buffer, LookUp const& lookUp)
{
    buffer.resize(std::max(buffer.size(), groupEntrySize));
    for (;;) {
        found = nullptr;
        auto const error = lookUp(&entry, buffer.data(), buffer.size(), &found);
        if (error != ERANGE || buffer.size() >= largestGroupEntry) {
            return error;
        }
        buffer.resize(buffer.size() * 2);
    }
}

/// Asked anew each time: the group database may change while we run, and it is read only for a file or folder that its
/// group may write to.
std::optional<unsigned> administratorsGroupId()
{
    std::string const name(administratorsGroup);
    std::vector<char> buffer;
    group entry = {};
    group* found = nullptr;
    auto const error =
        lookUpEntry(entry, found, buffer, [&](auto... arguments) { return ::getgrnam_r(name.c_str(), arguments...); });
    return error == 0 && found ? std::optional(static_cast<unsigned>(found->gr_gid)) : std::nullopt;
}

/// Whether another user than `user` has `group` as their primary group. Walking the users keeps one position in the
/// database for the whole process, so one walk runs at a time; an entry that cannot be read counts as such a user.
bool isPrimaryGroupOfAnotherUser(unsigned group, unsigned user)
{
    static std::mutex walking;
    std::scoped_lock const lock(walking);
    ::setpwent();
    std::vector<char> buffer;
    auto another = false;
    for (;;) {
        passwd entry = {};
        passwd* found = nullptr;
        auto const error =
            lookUpEntry(entry, found, buffer, [](auto... arguments) { return ::getpwent_r(arguments...); });
        if (error == ENOENT || (error == 0 && !found)) {
            break;
        }
        if (error != 0 || (found->pw_gid == group && found->pw_uid != user)) {
            another = true;
            break;
        }
    }
    ::endpwent();
    return another;
}

/// Whether `group` is the user whose rights we have and nobody else: their primary group, with no other member, and
/// no other user's primary group. Whoever could write through it is then that user. Asked anew each time, as the
/// administrators' group is: only the administrator may add a member, and the next verdict sees them.
bool isGroupOfUserAlone(unsigned group)
{
    auto const user = static_cast<unsigned>(::geteuid());
    std::vector<char> accountBuffer;
    passwd account = {};
    passwd* ours = nullptr;
    if (lookUpEntry(account, ours, accountBuffer,
                    [user](auto... arguments) { return ::getpwuid_r(user, arguments...); })
            != 0
        || !ours || ours->pw_gid != group) {
        return false;
    }
    std::vector<char> groupBuffer;
    struct group entry = {};
    struct group* found = nullptr;
    if (lookUpEntry(entry, found, groupBuffer, [group](auto... arguments) { return ::getgrgid_r(group, arguments...); })
            != 0
        || !found) {
        return false;
    }
    for (auto** member = found->gr_mem; member && *member; ++member) {
        if (std::string_view(*member) != ours->pw_name) {
            return false;
        }
    }
    return !isPrimaryGroupOfAnotherUser(group, user);
}

} // namespace

bool isTrustedOwner(unsigned user)
{
    return user == root || user == ::geteuid();
}

bool isTrustedGroup(unsigned group)
{
    return group == rootsGroup || group == administratorsGroupId();
}

Ownership ownershipOf(struct stat const& status)
{
    return {.mode = status.st_mode, .owner = status.st_uid, .group = status.st_gid};
}

Trust trustOf(Ownership const& ownership)
{
    if (S_ISLNK(ownership.mode)) {
        return Trust::Link;
    }
    if (!isTrustedOwner(ownership.owner)) {
        return Trust::WrongOwner;
    }
    auto const byOthers = (ownership.mode & S_IWOTH) != 0;
    auto const byGroup = (ownership.mode & S_IWGRP) != 0;
    if (!byOthers && !byGroup) {
        return Trust::OwnerAlone;
    }
    if (!byOthers && isTrustedGroup(ownership.group)) {
        return Trust::TrustedGroup;
    }
    // A group of one, as a system that gives each user a group of their own makes, is that user.
    if (!byOthers && isGroupOfUserAlone(ownership.group)) {
        return ownership.owner == ::geteuid() ? Trust::OwnerAlone : Trust::TrustedGroup;
    }
    return S_ISDIR(ownership.mode) && (ownership.mode & S_ISVTX) != 0 ? Trust::Shared : Trust::OpenToOthers;
}

std::optional<Trust> trustOf(FileDescriptor const& descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor.get(), &status) != 0) {
        return std::nullopt;
    }
    return trustOf(ownershipOf(status));
}

bool onlyTrustedMayWrite(Trust trust)
{
    return trust == Trust::OwnerAlone || trust == Trust::TrustedGroup;
}

bool mayFill(Trust trust)
{
    return onlyTrustedMayWrite(trust) || trust == Trust::Shared;
}

bool isPrivate(Ownership const& ownership)
{
    return (ownership.mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool mayFollow(Ownership const& link)
{
    return S_ISLNK(link.mode) && isTrustedOwner(link.owner);
}

std::string_view distrustOf(Trust trust)
{
    switch (trust) {
    case Trust::OwnerAlone:
    case Trust::TrustedGroup:
        break;
    case Trust::Shared:
        return "others may add names to it";
    case Trust::OpenToOthers:
        return "others than its owner may write to it";
    case Trust::WrongOwner:
        return "it belongs to another user";
    case Trust::Link:
        return "it is a link";
    }
    return {};
}

std::string_view distrustAsOursAlone(Trust trust)
{
    switch (trust) {
    case Trust::OwnerAlone:
        return {};
    case Trust::WrongOwner:
    case Trust::Link:
        return distrustOf(trust);
    case Trust::TrustedGroup:
    case Trust::Shared:
    case Trust::OpenToOthers:
        break;
    }
    return distrustOf(Trust::OpenToOthers);
}

} // namespace qv::platform
