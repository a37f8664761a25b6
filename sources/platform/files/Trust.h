#pragma once

#include "platform/files/FileDescriptor.h"

#include <optional>
#include <string_view>

struct stat;

// Whom a file, a folder, a link or a peer may be trusted from: the one rule that every part of the system asks, so that
// all of them give the same answer. Whoever owns a file may change what it says, whoever may write in a folder may
// replace what we put there, and whoever owns a link may turn it elsewhere at any time. Safe to call from any thread.
namespace qv::platform {

/// The group whose members may become root when they like, and so could change whatever root may.
inline constexpr std::string_view administratorsGroup = "sudo";

/// Whether what belongs to `user`, or a peer that runs as `user`, may be trusted: only the user whose rights we have,
/// and root.
[[nodiscard]] bool isTrustedOwner(unsigned user);

/// Whether write access through `group` is trusted as root's own is: root's group and the administrators' group.
[[nodiscard]] bool isTrustedGroup(unsigned group);

/// What trust looks at in a file, folder or link.
struct Ownership
{
    /// The type and permission bits, as `stat` gives them.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

[[nodiscard]] Ownership ownershipOf(struct stat const& status);

/// The verdict on a file, folder or link, from the first reason to distrust it.
enum class Trust
{
    /// Of a trusted owner, and nobody but its owner may write to it. Its group may, when that group is the owner's
    /// alone: the primary group of the user whose rights we have, with no other member and no other user's primary
    /// group, as a system that gives each user a group of their own makes it, and as walks of the user and group
    /// database that meet that user and that group show.
    OwnerAlone,
    /// Of a trusted owner, and besides its owner only root's group, the administrators' group or the group of the user
    /// whose rights we have alone may write to it: enough for a folder to pass or fill. A file that says what we do is
    /// read only when `OwnerAlone`, as a rewrite by its owner leaves it.
    TrustedGroup,
    /// A folder of a trusted owner that others may add names to, while its sticky bit keeps each to their own names:
    /// what we put in it stays ours, but anybody may have taken a name before we make it.
    Shared,
    /// Of a trusted owner, and somebody else may write to it: everybody, or a group that is not trusted.
    OpenToOthers,
    /// It belongs to another user.
    WrongOwner,
    /// A link, which is never what it leads to. Wherever a link is followed on the way to something that must be
    /// trusted, it is followed only when `mayFollow` says so, and what it leads to is judged on its own. Some files
    /// are taken at their own name alone, through no link there whoever made it: one that is replaced by its name, and
    /// one that the helper hands to a tool.
    Link,
};

/// The verdict on what `ownership` describes.
[[nodiscard]] Trust trustOf(Ownership const& ownership);

/// The verdict on what is open at `descriptor`, examined through it; a descriptor of a link itself, opened with
/// O_PATH and O_NOFOLLOW, gives `Trust::Link`. Nothing when it cannot be examined, with the reason in `errno`.
[[nodiscard]] std::optional<Trust> trustOf(FileDescriptor const& descriptor);

/// Whether nobody but trusted users may change it: `OwnerAlone` or `TrustedGroup`.
[[nodiscard]] bool onlyTrustedMayWrite(Trust trust);

/// Whether a folder may be filled: we may write in it as others may not, or its sticky bit keeps them from our names.
[[nodiscard]] bool mayFill(Trust trust);

/// Whether nobody but its owner may so much as open it: its group and others have no rights to it at all. Whoever
/// may open a lock may hold it, so a lock, and a folder that keeps locks, must be this as well as `Trust::OwnerAlone`.
[[nodiscard]] bool isPrivate(Ownership const& ownership);

/// Whether a link with `ownership` may be followed: only one of a trusted owner.
[[nodiscard]] bool mayFollow(Ownership const& link);

/// Why a file or folder of this verdict is distrusted, in words for a log, such as "it belongs to another user".
/// Empty for `OwnerAlone` and `TrustedGroup`.
[[nodiscard]] std::string_view distrustOf(Trust trust);

/// Why a file of this verdict may not be read as one that says what we do, such as where a password goes or which
/// program runs: only `OwnerAlone` may, as a rewrite by its owner leaves it. In words for a log; empty when it may.
[[nodiscard]] std::string_view distrustAsOursAlone(Trust trust);

} // namespace qv::platform
