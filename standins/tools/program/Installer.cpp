#include "platform/Root.h"
#include "standins/packages/ArchiveReader.h"
#include "standins/tools/Installation.h"
#include "standins/tools/program/ChoiceChanges.h"
#include "standins/tools/program/Tools.h"

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace fs = boost::filesystem;

namespace standins::tools {

namespace {

using packages::ArchiveFormat;
using packages::ArchiveReader;
using packages::Manifest;

constexpr char forms[] = "-pkg PACKAGE (-showChoiceChangesXML | [-verboseR] [-applyChoiceChangesXML FILE] -target /)";

/// Each installation adds a line to it: the package as it was named, the file that was read by its device and inode,
/// and the product and version that its manifest gives.
constexpr char recordFile[] = "/var/log/installer.json";

/// The package, opened once. Everything of it is read from the file that was opened, whatever its name leads to
/// meanwhile, so that what is installed and recorded is the one package that we were handed.
class OpenedPackage
{
public:
    explicit OpenedPackage(std::string named)
        : m_named(std::move(named))
        , m_descriptor(::open(m_named.c_str(), O_RDONLY | O_CLOEXEC))
    {
        if (m_descriptor < 0 || ::fstat(m_descriptor, &m_status) != 0) {
            auto const error = errno;
            ::close(m_descriptor);
            errno = error;
            throw Refusal(fmt::format("installer: Error the package path specified was invalid: {}: {}", m_named,
                                      std::strerror(errno)));
        }
    }

    ~OpenedPackage() { ::close(m_descriptor); }

    OpenedPackage(OpenedPackage const&) = delete;
    OpenedPackage& operator=(OpenedPackage const&) = delete;

    /// How the package was named to us.
    [[nodiscard]] std::string const& named() const { return m_named; }

    /// A name that leads to the opened file alone, for the readers that open what they read by name.
    [[nodiscard]] fs::path path() const { return "/dev/fd/" + std::to_string(m_descriptor); }

    [[nodiscard]] int descriptor() const { return m_descriptor; }

    [[nodiscard]] nlohmann::json identity() const
    {
        return {{"package", m_named}, {"device", m_status.st_dev}, {"inode", m_status.st_ino}};
    }

private:
    std::string m_named;
    int m_descriptor;
    struct stat m_status = {};
};

struct Options
{
    std::optional<std::string> package;
    std::optional<std::string> target;
    std::optional<std::string> choiceChanges;
    bool showChoiceChanges = false;
    bool verbose = false;
};

Options parseOptions(Arguments const& arguments)
{
    Options options;
    std::map<std::string, bool*> const flags{{"-verboseR", &options.verbose},
                                             {"-showChoiceChangesXML", &options.showChoiceChanges}};
    std::map<std::string, std::optional<std::string>*> const values{
        {"-pkg", &options.package}, {"-target", &options.target}, {"-applyChoiceChangesXML", &options.choiceChanges}};

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        auto const& name = arguments[index];
        if (flags.contains(name)) {
            *flags.at(name) = true;
        } else if (values.contains(name) && ++index < arguments.size()) {
            *values.at(name) = arguments[index];
        } else {
            throw UsageError(forms);
        }
    }
    if (!options.package || (!options.target && !options.showChoiceChanges)) {
        throw UsageError(forms);
    }
    return options;
}

/// The output is a pipe that is read while the installation runs.
void say(std::string_view text)
{
    std::cout << "installer:" << text << std::endl;
}

/// Reports each whole per cent of the payload once.
class Progress
{
public:
    Progress(std::uint64_t totalBytes, bool verbose)
        : m_totalBytes(std::max<std::uint64_t>(totalBytes, 1))
        , m_verbose(verbose)
    {
    }

    void advance(std::size_t bytes)
    {
        m_doneBytes = std::min(m_doneBytes + bytes, m_totalBytes);
        auto const percent = 100.0 * static_cast<double>(m_doneBytes) / static_cast<double>(m_totalBytes);
        if (m_verbose && static_cast<int>(percent) > m_reported) {
            m_reported = static_cast<int>(percent);
            say(fmt::format("%{:f}", percent));
        }
    }

private:
    std::uint64_t m_totalBytes;
    bool m_verbose;
    std::uint64_t m_doneBytes = 0;
    int m_reported = -1;
};

Manifest manifestOf(OpenedPackage const& package)
{
    try {
        return packages::readManifest(package.path());
    } catch (std::runtime_error const& error) {
        throw Refusal(fmt::format("installer: Error the package path specified was invalid: {}", error.what()));
    }
}

std::optional<fs::path> targetOf(fs::path const& member, Manifest const& manifest, Installation const& installation)
{
    for (auto const component : manifest.components) {
        auto const folder = std::string(traitsOf(component).name) + '/';
        if (member.string().starts_with(folder)) {
            return installation.targetOf(component, member.string().substr(folder.size()));
        }
    }
    throw std::runtime_error(member.string() + " belongs to no component");
}

void extractPayload(Options const& options, OpenedPackage const& opened, Manifest const& manifest,
                    Installation const& installation)
{
    ArchiveReader package(ArchiveFormat::Xar, opened.path());
    for (auto entry = package.next(); !entry || entry->name != packages::payloadEntry; entry = package.next()) {
        if (!entry) {
            throw std::runtime_error("the package has no payload");
        }
    }

    Progress progress(manifest.installedBytes, options.verbose);
    ArchiveReader payload(ArchiveFormat::GzipCpio, package);
    while (auto const member = payload.next()) {
        if (auto const target = targetOf(member->name, manifest, installation)) {
            payload.extract(*member, *target, [&](std::size_t bytes) { progress.advance(bytes); });
        }
    }
    // The payload's checksum is only compared once its last byte has been read.
    package.readAll();
    progress.advance(manifest.installedBytes);
}

/// The script is told of the package by a name that leads to the opened one, as the installer's own readers are.
void runScript(std::string const& script, OpenedPackage const& package, fs::path const& productFolder)
{
    constexpr int packageInScript = STDERR_FILENO + 1;
    auto const root = qv::platform::root();
    auto const packageName = "/dev/fd/" + std::to_string(packageInScript);
    std::array<char const*, 8> const words{
        "sh", "-c", script.c_str(), "postinstall", packageName.c_str(), productFolder.c_str(), root.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, package.descriptor(), packageInScript);
    posix_spawn_file_actions_addclosefrom_np(&actions, packageInScript + 1);
    pid_t child = 0;
    auto const error =
        posix_spawn(&child, "/bin/sh", &actions, nullptr, const_cast<char* const*>(words.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || waitpid(child, &status, 0) != child || status != 0) {
        throw std::runtime_error("the post-install script did not succeed");
    }
}

void record(OpenedPackage const& package, Manifest const& manifest)
{
    auto entry = package.identity();
    entry["product"] = manifest.productName;
    entry["version"] = manifest.version;
    auto const file = qv::platform::systemPath(recordFile);
    fs::create_directories(file.parent_path());
    std::ofstream(file.string(), std::ios::app) << entry.dump() << '\n';
}

void install(Options const& options, OpenedPackage const& package, Manifest const& manifest)
{
    if (*options.target != "/") {
        throw Refusal("installer: Error trying to locate volume at " + *options.target);
    }
    Installation const installation(
        manifest, options.choiceChanges ? readChoiceChanges(manifest, *options.choiceChanges) : Choices{});
    installation.refuseDowngrade();

    say(" Package name is " + manifest.productName);
    record(package, manifest);
    try {
        extractPayload(options, package, manifest, installation);
        if (auto const script = packages::readPackageEntry(package.path(), packages::postInstallEntry)) {
            runScript(*script, package, installation.productFolder());
        }
        installation.registerProduct();
    } catch (std::runtime_error const& error) {
        throw Refusal(fmt::format("installer: The install failed ({})", error.what()));
    }
    say(manifest.isUpdate ? " The upgrade was successful." : " The install was successful.");
    if (manifest.needsRestart) {
        say(" The install requires restarting now.");
    }
}

} // namespace

void runInstaller(Arguments const& arguments)
{
    auto const options = parseOptions(arguments);
    OpenedPackage const package(*options.package);
    auto const manifest = manifestOf(package);
    if (options.showChoiceChanges) {
        printChoiceChanges(manifest, std::cout);
    } else {
        install(options, package, manifest);
    }
}

} // namespace standins::tools
