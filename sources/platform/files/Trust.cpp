#include "platform/files/Trust.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace qv::platform {

namespace {

constexpr unsigned root = 0;
constexpr unsigned rootsGroup = 0;
/// Enough for the group entry of nearly every system; one that needs more gets it on the next try.
constexpr std::size_t groupEntrySize = 1024;
/// A group entry larger than this is taken for a damaged database, and its group for no trusted one.
constexpr std::size_t largestGroupEntry = 1 << 20;

/// Asked anew each time: the group database may change while we run, and it is read only for a file or folder that its
/// group may write to.
std::optional<unsigned> administratorsGroupId()
{
    std::string const name(administratorsGroup);
    std::vector<char> buffer(groupEntrySize);
    for (;;) {
        group entry = {};
        group* found = nullptr;
        auto const error = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < largestGroupEntry) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return error == 0 && found ? std::optional(static_cast<unsigned>(found->gr_gid)) : std::nullopt;
    }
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
