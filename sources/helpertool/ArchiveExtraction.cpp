#include "helpertool/ArchiveExtraction.h"

#include "helpertool/common/CommandAssembly.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/process/Process.h"
#include "platform/process/Shell.h"

#include <cerrno>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

namespace qv::cloud::helper {

namespace {

namespace fs = boost::filesystem;
using platform::Entry;
using platform::EntryKind;
using platform::Folder;

/// Starts with a dot, so that a listing of the destination does not show it while tar is at work.
constexpr char stagingPrefix[] = ".extracting.";

/// A library's deepest files lie a dozen or so folders below its top. Each level of the walks over what tar made holds
/// a few descriptors and a stack frame, so an archive that nests its folders more deeply than this is refused before
/// anything of it lands, rather than allowed to use those up.
constexpr std::size_t deepestFolder = 128;

/// How many names each extracted file has among the extracted ones, by device and inode.
using NameCounts = std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t>;

std::string lastError()
{
    return std::error_code(errno, std::generic_category()).message();
}

void logLeftOut(fs::path const& entry, std::string const& reason)
{
    platform::writeSystemLog(platform::LogPriority::Warning,
                             "Left out of the extraction: " + entry.string() + " (" + reason + ')');
}

bool fail(fs::path const& entry, std::string const& reason)
{
    platform::writeSystemLog(platform::LogPriority::Error, "error: " + entry.string() + ": " + reason);
    return false;
}

unsigned safeMode(Entry const& entry)
{
    return entry.mode & ~platform::riskyModeBits;
}

/// The folder that tar extracts into, removed with all that is left in it.
class Staging
{
public:
    Staging(Folder const& destination, std::string name, Folder folder)
        : m_destination(destination)
        , m_name(std::move(name))
        , m_folder(std::move(folder))
    {
    }

    ~Staging()
    {
        if (!m_destination.removeTree(m_name)) {
            platform::writeSystemLog(platform::LogPriority::Warning,
                                     "Could not remove the extraction folder " + m_name + ": " + lastError());
        }
    }

    Staging(Staging const&) = delete;
    Staging& operator=(Staging const&) = delete;

    [[nodiscard]] Folder const& folder() const { return m_folder; }

private:
    Folder const& m_destination;
    std::string m_name;
    Folder m_folder;
};

bool tooDeep(fs::path const& folder)
{
    return fail(folder, "it lies more than " + std::to_string(deepestFolder) + " folders deep");
}

/// Also refuses what lies deeper than `deepestFolder`, so that `place` needs no check of its own.
bool countNames(Folder const& folder, fs::path const& relative, NameCounts& counts)
{
    auto const names = folder.names();
    if (!names) {
        return fail(relative, lastError());
    }
    for (auto const& name : *names) {
        auto const entry = folder.entry(name);
        auto const path = relative / name;
        if (!entry) {
            return fail(path, lastError());
        }
        if (entry->kind == EntryKind::File) {
            ++counts[{entry->device, entry->inode}];
        } else if (entry->kind == EntryKind::Folder) {
            if (std::distance(path.begin(), path.end()) > static_cast<std::ptrdiff_t>(deepestFolder)) {
                return tooDeep(path);
            }
            auto const inside = folder.openBelow(name);
            if (!inside) {
                return fail(path, lastError());
            }
            if (!countNames(*inside, path, counts)) {
                return false;
            }
        }
    }
    return true;
}

class Placement
{
public:
    explicit Placement(NameCounts counts)
        : m_counts(std::move(counts))
    {
    }

    /// Moves what is fit to land from `from` into `to`.
    [[nodiscard]] bool place(Folder const& from, Folder const& to, fs::path const& relative) const
    {
        auto const names = from.names();
        if (!names) {
            return fail(relative, lastError());
        }
        for (auto const& name : *names) {
            auto const entry = from.entry(name);
            auto const path = relative / name;
            if (!entry) {
                return fail(path, lastError());
            }
            switch (entry->kind) {
            case EntryKind::Folder:
                if (!placeFolder(from, to, name, path, *entry)) {
                    return false;
                }
                break;
            case EntryKind::File:
                if (!placeFile(from, to, name, path, *entry)) {
                    return false;
                }
                break;
            case EntryKind::Link:
                logLeftOut(path, "a link");
                break;
            case EntryKind::Special:
                logLeftOut(path, "neither a file nor a folder");
                break;
            case EntryKind::Missing:
                break;
            }
        }
        return true;
    }

private:
    /// Whatever is in the way in the destination: a file or a link there is replaced, never written through.
    [[nodiscard]] static std::optional<Entry> obstacle(Folder const& to, std::string const& name, fs::path const& path)
    {
        auto const there = to.entry(name);
        if (!there) {
            fail(path, lastError());
        }
        return there;
    }

    [[nodiscard]] bool placeFolder(Folder const& from, Folder const& to, std::string const& name, fs::path const& path,
                                   Entry const& entry) const
    {
        auto const there = obstacle(to, name, path);
        if (!there) {
            return false;
        }
        if (there->kind == EntryKind::Link) {
            return fail(path, "it would land outside the destination, through the link that is in its place there");
        }
        if (there->kind != EntryKind::Missing && there->kind != EntryKind::Folder) {
            return fail(path, "something that is not a folder is in its place");
        }
        auto const inside = from.openBelow(name);
        auto const target = to.makeBelow(name, safeMode(entry));
        if (!inside || !target) {
            return fail(path, lastError());
        }
        // Through the folder that was opened: its name may lead somewhere else by now.
        if (there->kind == EntryKind::Missing && !target->setMode(safeMode(entry))) {
            return fail(path, lastError());
        }
        return place(*inside, *target, path);
    }

    [[nodiscard]] bool placeFile(Folder const& from, Folder const& to, std::string const& name, fs::path const& path,
                                 Entry const& entry) const
    {
        if (entry.owner != platform::effectiveUser()) {
            logLeftOut(path, "it belongs to somebody else");
            return true;
        }
        // Another name of it outside: the archive named a file that it does not hold.
        if (auto const count = m_counts.find({entry.device, entry.inode});
            count == m_counts.end() || count->second < entry.hardLinks) {
            logLeftOut(path, "a hard link to a file outside the archive");
            return true;
        }
        auto const there = obstacle(to, name, path);
        if (!there) {
            return false;
        }
        if (there->kind == EntryKind::Folder) {
            return fail(path, "a folder is in the way");
        }
        if (!from.setMode(name, safeMode(entry)) || !from.move(name, to, name)) {
            return fail(path, lastError());
        }
        return true;
    }

    NameCounts m_counts;
};

} // namespace

bool extractArchive(fs::path const& archive, fs::path const& destination, std::vector<std::string> arguments)
{
    // Examined without waiting, as a pipe would make us, and read by tar as it was examined.
    auto const input = platform::openRegularFile(archive);
    if (!input) {
        return fail(archive, errno == EINVAL ? "it is not a plain file" : lastError());
    }
    auto const target = Folder::open(destination);
    if (!target) {
        return fail(destination, lastError());
    }
    auto made = target->makePrivate(stagingPrefix);
    if (!made) {
        return fail(destination, lastError());
    }
    Staging const staging(*target, std::move(made->first), std::move(made->second));

    if (platform::runTool(archiveTool, std::move(arguments), staging.folder(), input) != 0) {
        return fail(destination, "tar failed");
    }
    NameCounts counts;
    if (!countNames(staging.folder(), {}, counts)) {
        return false;
    }
    return Placement(std::move(counts)).place(staging.folder(), *target, {});
}

} // namespace qv::cloud::helper
