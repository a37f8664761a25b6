#include "helpertool/ArchiveExtraction.h"

#include "helpertool/common/CommandAssembly.h"
#include "helpertool/common/RequestPaths.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/process/Process.h"
#include "platform/process/Shell.h"

#include <cerrno>
#include <cstdio>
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

/// Where tar works, inside the folder that only we may enter. tar may give the folder that it works in a mode of the
/// archive's, as it does for an entry that names that folder ("a/b/./" with two components stripped), and the folder
/// around it keeps everybody else out meanwhile whatever that mode is.
constexpr char workFolder[] = "work";

/// Our own rights on a folder, which we need to fill it or take its contents out of it.
constexpr unsigned ownerMayDoAll = 0700;

/// tar's own account of what went wrong, each line of it at most this long, goes to the log. It names the entries,
/// which the archive chooses, so no more than that.
constexpr std::size_t longestComplaint = 512;
constexpr std::size_t mostComplaints = 20;

/// A file or folder by its device and inode.
using Identity = std::pair<std::uint64_t, std::uint64_t>;

/// What a walk over tar's work finds before anything of it is placed.
struct Survey
{
    /// How many names each extracted file has among the extracted ones.
    std::map<Identity, std::uint64_t> names;
    /// The mode that tar gave each folder, which may keep us out: it has all of our own rights until it is placed.
    std::map<Identity, unsigned> folderModes;
};

std::string lastError()
{
    return std::error_code(errno, std::generic_category()).message();
}

void logLeftOut(fs::path const& entry, std::string const& reason)
{
    platform::writeSystemLog(platform::LogPriority::Warning,
                             "Left out of the extraction: " + entry.string() + " (" + reason + ')');
}

/// The command as it is run, with the file that it reads from its standard input.
void logCommand(std::string_view tool, std::vector<std::string> const& arguments, fs::path const& input)
{
    platform::writeSystemLog(platform::LogPriority::Notice, "Preferences: (" + commandLineOf(tool, arguments) + " <"
                                                                + shellWord(input.string()) + ')');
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

/// The lines of tar's standard error that say what went wrong, read to its end. bsdtar lists each entry there as
/// "x NAME" too, and adds ": " and what went wrong with one to its line.
std::vector<std::string> complaintsIn(std::FILE* errors)
{
    std::vector<std::string> complaints;
    std::string line;
    auto saysWhy = false;
    auto previous = '\n';
    for (int read = 0; (read = std::fgetc(errors)) != EOF || previous != '\n';) {
        auto const character = read == EOF ? '\n' : static_cast<char>(read);
        if (character != '\n') {
            saysWhy = saysWhy || (previous == ':' && character == ' ');
            if (line.size() < longestComplaint) {
                line += character;
            }
        } else {
            if ((saysWhy || !line.starts_with("x ")) && complaints.size() < mostComplaints) {
                complaints.push_back(std::move(line));
            }
            line.clear();
            saysWhy = false;
        }
        previous = character;
    }
    return complaints;
}

std::string describeFailure(int status, std::string const& tool = archiveTool)
{
    if (status == platform::shellFailure) {
        return tool + " could not be run";
    }
    if (auto const code = platform::exitCodeOf(status)) {
        return tool + " failed with exit code " + std::to_string(*code);
    }
    return tool + " was ended by signal " + std::to_string(platform::signalOf(status).value_or(0));
}

/// The source of a request, opened as `Folder::openFileAt` opens one, or nothing and a line in the system log.
platform::FileDescriptor openSource(fs::path const& source)
{
    auto file = Folder::openFileAt(source);
    if (!file) {
        fail(source, errno == EINVAL || errno == ELOOP ? "it is not a plain file" : lastError());
    }
    return file;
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

Identity identityOf(Entry const& entry)
{
    return {entry.device, entry.inode};
}

/// A helper that is stopped while tar is at work leaves the folder that tar worked in behind, with all that tar had
/// made of the archive by then. We serve one request at a time, so no folder of ours there is still in use.
void removeLeftOverStaging(Folder const& destination)
{
    auto const names = destination.names();
    if (!names) {
        platform::writeSystemLog(platform::LogPriority::Warning,
                                 "Could not look for left-over extraction folders: " + lastError());
        return;
    }
    for (auto const& name : *names) {
        auto const entry = name.starts_with(stagingPrefix) ? destination.entry(name) : std::nullopt;
        if (!entry || entry->kind != EntryKind::Folder || entry->owner != platform::effectiveUser()) {
            continue;
        }
        if (destination.removeTree(name)) {
            platform::writeSystemLog(platform::LogPriority::Notice,
                                     "Removed the extraction folder " + name + ", which a stopped extraction left");
        } else {
            platform::writeSystemLog(platform::LogPriority::Warning,
                                     "Could not remove the left-over extraction folder " + name + ": " + lastError());
        }
    }
}

/// Also refuses what lies deeper than `deepestFolder`, so that `place` needs no check of its own: each level of the
/// walks over what tar made holds a few descriptors and a stack frame, and none of it lands before this walk is done.
bool survey(Folder const& folder, fs::path const& relative, Survey& found)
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
            ++found.names[identityOf(*entry)];
        } else if (entry->kind == EntryKind::Folder) {
            if (std::distance(path.begin(), path.end()) > static_cast<std::ptrdiff_t>(deepestFolder)) {
                return tooDeep(path);
            }
            found.folderModes[identityOf(*entry)] = entry->mode;
            // Nobody else may enter the folder that tar worked in, so the name still leads to what was examined.
            if ((entry->mode & ownerMayDoAll) != ownerMayDoAll && !folder.setMode(name, entry->mode | ownerMayDoAll)) {
                return fail(path, lastError());
            }
            auto const inside = folder.openBelow(name);
            if (!inside) {
                return fail(path, lastError());
            }
            if (!survey(*inside, path, found)) {
                return false;
            }
        }
    }
    return true;
}

class Placement
{
public:
    explicit Placement(Survey survey)
        : m_survey(std::move(survey))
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
        // Whoever made it could replace what we put in it, and so could whoever else may write in it.
        if (auto const trust = platform::trustOf(*there);
            there->kind == EntryKind::Folder && !platform::mayFill(trust)) {
            return fail(path, trust == platform::Trust::WrongOwner
                                  ? "it is a folder of another user: not entered"
                                  : "it is a folder that others may write in: not filled");
        }
        auto const inside = from.openBelow(name);
        if (!inside) {
            return fail(path, lastError());
        }
        return there->kind == EntryKind::Missing ? fillNewFolder(*inside, to, name, path, entry)
                                                 : fillFolderThatIsThere(*inside, to, name, path, *there);
    }

    [[nodiscard]] bool fillNewFolder(Folder const& inside, Folder const& to, std::string const& name,
                                     fs::path const& path, Entry const& entry) const
    {
        // Filled while it is ours alone, and given its mode once it is.
        auto const target = to.makeBelow(name, ownerMayDoAll);
        // Through the folder that was opened: its name may lead somewhere else by now.
        if (!target || !target->setMode(ownerMayDoAll)) {
            return fail(path, lastError());
        }
        auto const placed = place(inside, *target, path);
        if (!target->setMode(finalMode(entry))) {
            return fail(path, lastError());
        }
        return placed;
    }

    /// A folder that keeps its mode, which an earlier extraction of the same archive may have given it: one of ours
    /// that keeps us out is opened up while it is filled, and closed again however that ends. One that lets us in, as
    /// every folder lets root in, is never touched, whatever becomes of the extraction.
    [[nodiscard]] bool fillFolderThatIsThere(Folder const& inside, Folder const& to, std::string const& name,
                                             fs::path const& path, Entry const& there) const
    {
        auto const kept = there.mode;
        auto const closed = there.owner == platform::effectiveUser() && !to.letsUsIn(name);
        auto const whileFilled = closed ? kept | ownerMayDoAll : kept;
        auto target = to.openBelow(name);
        // Without our right to read it, it can only be opened up through its name.
        if (!target && errno == EACCES && closed && to.setMode(name, whileFilled)) {
            target = to.openBelow(name);
        }
        if (!target) {
            return fail(path, lastError());
        }
        if (auto const opened = target->entry("."); !opened || identityOf(*opened) != identityOf(there)) {
            return fail(path, "it was replaced while it was opened");
        }
        if (closed && !target->setMode(whileFilled)) {
            return fail(path, lastError());
        }
        auto const placed = place(inside, *target, path);
        if (closed && !target->setMode(kept)) {
            return fail(path, lastError());
        }
        return placed;
    }

    [[nodiscard]] unsigned finalMode(Entry const& folder) const
    {
        auto const surveyed = m_survey.folderModes.find(identityOf(folder));
        return (surveyed == m_survey.folderModes.end() ? folder.mode : surveyed->second) & ~platform::riskyModeBits;
    }

    [[nodiscard]] bool placeFile(Folder const& from, Folder const& to, std::string const& name, fs::path const& path,
                                 Entry const& entry) const
    {
        if (entry.owner != platform::effectiveUser()) {
            logLeftOut(path, "it belongs to somebody else");
            return true;
        }
        // Another name of it outside: the archive named a file that it does not hold.
        if (auto const count = m_survey.names.find(identityOf(entry));
            count == m_survey.names.end() || count->second < entry.hardLinks) {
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

    Survey m_survey;
};

} // namespace

bool extractArchive(fs::path const& archive, fs::path const& destination, std::vector<std::string> arguments)
{
    // Examined without waiting, as a pipe would make us, and read by tar as it was examined.
    auto const input = openSource(archive);
    if (!input) {
        return false;
    }
    auto const target = Folder::openToFill(destination);
    if (!target) {
        return fail(destination, lastError());
    }
    removeLeftOverStaging(*target);
    auto made = target->makePrivate(stagingPrefix);
    if (!made) {
        return fail(destination, lastError());
    }
    Staging const staging(*target, std::move(made->first), std::move(made->second));
    auto const work = staging.folder().makeBelow(workFolder, ownerMayDoAll);
    if (!work) {
        return fail(destination, lastError());
    }

    std::vector<std::string> complaints;
    logCommand(archiveTool, arguments, archive);
    auto const status = platform::runTool(archiveTool, std::move(arguments), *work, input,
                                          [&complaints](std::FILE* errors) { complaints = complaintsIn(errors); });
    if (status != 0) {
        for (auto const& complaint : complaints) {
            platform::writeSystemLog(platform::LogPriority::Error, "From tar: " + complaint);
        }
        return fail(destination, describeFailure(status));
    }
    // Whatever mode tar gave it, we must be able to take what it made out of it.
    if (!work->setMode(ownerMayDoAll)) {
        return fail(destination, lastError());
    }
    Survey found;
    if (!survey(*work, {}, found)) {
        return false;
    }
    return Placement(std::move(found)).place(*work, *target, {});
}

bool expandPackage(fs::path const& package, fs::path const& expansion)
{
    auto const input = openSource(package);
    if (!input) {
        return false;
    }
    auto const named = folderAndName(expansion.string());
    if (!named) {
        return fail(expansion, "it names no folder to make");
    }
    auto const& [folder, name] = *named;
    auto const parent = Folder::openToFill(folder);
    if (!parent) {
        return fail(expansion, lastError());
    }
    // pkgutil reads the file that was examined from its standard input, whatever the package's path leads to by now.
    std::vector<std::string> arguments{"--expand", "/dev/stdin", name};
    logCommand(packageTool, arguments, package);
    auto const status = platform::runTool(packageTool, std::move(arguments), *parent, input);
    return status == 0 || fail(expansion, describeFailure(status, packageTool));
}

} // namespace qv::cloud::helper
