#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>

namespace qv::platform {

/// Why the place of the temporary folders may not be used, and what the user may do instead, in words for the user.
struct TemporaryFolderRefusal
{
    std::string reason;
    std::string remedy;
};

/// A private folder that outlives the run, and the lock that marks it as in use: it is not taken for a folder of an
/// ended run while the lock is held, by us or by a program that it is handed to.
struct LastingFolder
{
    boost::filesystem::path path;
    /// Invalid where the file system locks no folders.
    FileDescriptor lock;
};

/// The private temporary folder of one run of a program. It is made fresh, under a name that nobody can guess, in the
/// root's "/tmp", which others may share: a name that is there already was made by somebody else, and whatever they
/// made is left alone. While it lives, TMPDIR names it, so that Qt, child processes and `temporaryFolder` agree on it;
/// when it ends, it is removed with whatever the run left in it. It holds the folder's lock while it lives, so that a
/// run that ends without removing it, as one that is killed, leaves it to the next start to remove. Its owner makes it
/// before other threads start and ends it after they have ended.
class TemporaryFolder
{
public:
    /// Nothing, logged, when the root's "/tmp" cannot be had or is a place where others could take our names from us.
    /// The way there is walked as `Folder::open` walks one: a link of the user's own or of root's, the root's "/tmp"
    /// itself included, is followed, and the folder that it leads to is judged; one of another user is refused.
    [[nodiscard]] static std::optional<TemporaryFolder> make();
    /// The same, saying why when it is nothing.
    [[nodiscard]] static std::optional<TemporaryFolder> make(TemporaryFolderRefusal& refusal);

    /// A fresh private folder beside the run's, which outlives the run: for what a program that goes on after our end
    /// is handed, together with the lock, which that program then holds. Nothing, logged, as for `make`.
    [[nodiscard]] static std::optional<LastingFolder> makeLasting();

    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&&) = delete;
    TemporaryFolder(TemporaryFolder const&) = delete;
    TemporaryFolder& operator=(TemporaryFolder const&) = delete;
    ~TemporaryFolder();

    [[nodiscard]] boost::filesystem::path const& path() const { return m_path; }

private:
    TemporaryFolder(LastingFolder folder, std::optional<std::string> previousVariable);

    /// Empty once moved from.
    boost::filesystem::path m_path;
    std::optional<std::string> m_previousVariable;
    /// Released only after the folder is gone.
    FileDescriptor m_lock;
};

/// The run's private temporary folder: the one that TMPDIR names while a `TemporaryFolder` of this process lives.
/// Nothing when there is none, or when TMPDIR names anything else. Safe to call from any thread.
[[nodiscard]] std::optional<boost::filesystem::path> temporaryFolder();

/// `folder`, made private to the user when it is missing, for what another run of ours has to find by its name, such as
/// the single-instance lock. Nothing, logged, unless it is a folder of ours that nobody else may write in, reached as
/// `Folder::open` reaches one; one that others may only read or enter is closed to them, since nobody else could have
/// made names in it.
[[nodiscard]] std::optional<boost::filesystem::path> privateFolder(boost::filesystem::path const& folder);

} // namespace qv::platform
