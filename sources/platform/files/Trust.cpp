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

/// Ends a walk of the user or group database, however the walk ends.
class WalkEnd
{
public:
    explicit WalkEnd(void (*close)())
        : m_close(close)
    {
    }
    ~WalkEnd() { m_close(); }

    WalkEnd(WalkEnd const&) = delete;
    WalkEnd& operator=(WalkEnd const&) = delete;

private:
    void (*m_close)();
};

/// Whether an entry of the user or group database that `matches`, walked with `open`, `next` and `close`. The walk
/// keeps one position in the database for the whole process, so one walk of it runs at a time; an entry that cannot
/// be read counts as one that matches.
template <typename Entry>
bool anyEntry(std::mutex& walking, void (*open)(), int (*next)(Entry*, char*, std::size_t, Entry**), void (*close)(),
              auto const& matches)
{
    std::scoped_lock const lock(walking);
    open();
    WalkEnd const end(close);
    std::vector<char> buffer;
    for (;;) {
        Entry entry = {};
        Entry* found = nullptr;
        auto const error = lookUpEntry(entry, found, buffer, next);
        if (error == ENOENT || (error == 0 && !found)) {
            return false;
        }
        if (error != 0 || matches(*found)) {
            return true;
        }
    }
}

std::mutex walkingUsers;
std::mutex walkingGroups;

// A walk shows only what the database lists to it. A directory service commonly lists no users or groups to one, or
// only some, and leaves out of a group's members those who have it as their primary group: a group that thousands of
// its users share would then look like one user's alone. So a walk proves nothing unless it meets the very entry that
// the look-up by id found, and a walk that does not leaves the group untrusted.

/// Whether a walk of the user database meets `user` and nobody else who has `group` as their primary group.
bool showsNoOtherPrimaryUser(unsigned group, unsigned user)
{
    auto metUser = false;
    auto const another = anyEntry<passwd>(walkingUsers, ::setpwent, ::getpwent_r, ::endpwent, [&](passwd const& entry) {
        metUser = metUser || entry.pw_uid == user;
        return entry.pw_gid == group && entry.pw_uid != user;
    });
    return metUser && !another;
}

/// Whether nobody but `user` is listed as a member of `group`, under any of the names that it has: the database may
/// list one group id more than once, and whoever is a member of any of them is given that id when they sign in.
bool showsNoOtherMember(unsigned group, std::string_view user)
{
    auto const another = [&](struct group const& entry) {
        for (auto** member = entry.gr_mem; member && *member; ++member) {
            if (std::string_view(*member) != user) {
                return true;
            }
        }
        return false;
    };
    std::vector<char> buffer;
    struct group entry = {};
    struct group* found = nullptr;
    // Asked by its id first: a group whose entry lists another member needs no walk.
    if (lookUpEntry(entry, found, buffer, [group](auto... arguments) { return ::getgrgid_r(group, arguments...); }) != 0
        || !found || another(*found)) {
        return false;
    }
    auto metGroup = false;
    auto const anotherUnderAnyName =
        anyEntry<struct group>(walkingGroups, ::setgrent, ::getgrent_r, ::endgrent, [&](struct group const& entry) {
            metGroup = metGroup || entry.gr_gid == group;
            return entry.gr_gid == group && another(entry);
        });
    return metGroup && !anotherUnderAnyName;
}

/// Whether `group` is the user whose rights we have and nobody else: their primary group, with no other member, and
/// no other user's primary group, as walks of the databases that meet that user and that group show. Whoever could
/// write through it is then that user. Asked anew each time, as the administrators' group is: only the administrator
/// may add a member, and the next verdict sees them.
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
    return showsNoOtherMember(group, ours->pw_name) && showsNoOtherPrimaryUser(group, user);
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
