#include "installer/artifact/ScopedInstallerArtifact.h"

#include "helpertool/common/CommandAssembly.h"
#include "installer/Exception.h"
#include "installer/artifact/Finders.h"
#include "installer/artifact/UnzipUtility.h"
#include "platform/Root.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

#include <ctime>
#include <sstream>

namespace fs = boost::filesystem;

namespace qv::installer::util {

namespace {

using boost::algorithm::contains;
using cloud::helper::quote;

constexpr auto kMacMountPoint = "qv-installer";

bool pathExists(fs::path const& path)
try {
    return fs::exists(path);
} catch (fs::filesystem_error const& error) {
    throw Exception(Exception::Type::FileSystemError, error.what());
}

fs::path createExtractionFolder(fs::path const& archive, fs::path const& temporaryFolder)
try {
    auto const stem = archive.stem().string();
    auto candidate = temporaryFolder / stem;
    // The folder is deleted with all that it holds, so only one that was made here will do.
    for (int number = 1; fs::exists(candidate) || !fs::create_directory(candidate); ++number) {
        candidate = temporaryFolder / fmt::format("{}-{}", stem, number);
    }
    return candidate;
} catch (fs::filesystem_error const& error) {
    throw Exception(Exception::Type::FileSystemError, error.what());
}

} // namespace

ScopedInstallerArtifact::ScopedInstallerArtifact(Container container, fs::path artifactPath,
                                                 fs::path const& temporaryFolder,
                                                 std::shared_ptr<CommandExecutorDefault> executor,
                                                 ExitCallback exitCallback)
    : m_container(container)
    , m_artifactPath(std::move(artifactPath))
    , m_executor(std::move(executor))
    , m_exitCallback(std::move(exitCallback))
{
    if (m_container == Container::ZipArchive) {
        m_mountPath = createExtractionFolder(m_artifactPath, temporaryFolder);
    }
}

ScopedInstallerArtifact::~ScopedInstallerArtifact()
{
    auto const state = m_container == Container::ZipArchive ? removeExtractedFiles() : unmount();
    if (state != ExitState::Clean && m_exitCallback) {
        m_exitCallback(state);
    }
}

Type ScopedInstallerArtifact::process(Type type)
{
    if (m_container == Container::ZipArchive) {
        extractZipFile(m_artifactPath, m_mountPath);
    } else {
        mount();
    }

    if (type == Type::Pkg || type == Type::App) {
        return findInstaller(type);
    }
    for (auto const candidate : {Type::Pkg, Type::App}) {
        try {
            return findInstaller(candidate);
        } catch (Exception const&) {
            continue;
        }
    }
    throw Exception(Exception::Type::InstallerNotFound, "Could not find artifact");
}

Type ScopedInstallerArtifact::findInstaller(Type type)
{
    m_installerPath = type == Type::App ? findAppBundle(m_mountPath) : findInstallerExecutable(m_mountPath);
    return type;
}

void ScopedInstallerArtifact::mount()
{
    if (!pathExists(m_artifactPath)) {
        throw Exception(Exception::Type::InstallerNotFound);
    }
    m_mountPath =
        standardFolder(platform::StandardFolder::Volumes) / fmt::format("{}{}", kMacMountPoint, std::time(nullptr));

    detachEarlierMounts();
    if (pathExists(m_mountPath)) {
        throw Exception(Exception::Type::FileSystemError, m_mountPath.string() + " already exists");
    }

    auto const output = m_executor->execute(
        fmt::format("hdiutil attach {} -mountpoint {}", quote(m_artifactPath.string()), quote(m_mountPath.string())));
    if (!contains(output, m_mountPath.string())) {
        throw Exception(Exception::Type::MountError);
    }
    m_mounted = true;
}

void ScopedInstallerArtifact::detachEarlierMounts()
{
    std::istringstream listing(m_executor->execute(
        fmt::format("hdiutil info | grep -F -e {} -A 25 | grep -o -E '/Volumes/.+$'", quote(m_artifactPath.string()))));
    for (std::string mountPoint; std::getline(listing, mountPoint);) {
        if (!mountPoint.empty()) {
            m_executor->execute("hdiutil detach " + quote(mountPoint));
        }
    }
}

ExitState ScopedInstallerArtifact::unmount() noexcept
try {
    if (!m_mounted || !fs::exists(m_mountPath)) {
        return ExitState::Clean;
    }
    auto const output = m_executor->execute(fmt::format("hdiutil detach {} -force", quote(m_mountPath.string())));
    return contains(output, "unmounted.") && contains(output, "ejected.") ? ExitState::Clean : ExitState::UnmountFailed;
} catch (std::exception const&) {
    return ExitState::UnmountFailed;
}

ExitState ScopedInstallerArtifact::removeExtractedFiles() noexcept
try {
    fs::remove_all(m_mountPath);
    return ExitState::Clean;
} catch (std::exception const&) {
    return ExitState::CleanupFailed;
}

void extractZipFile(fs::path const& archive, fs::path const& destination)
try {
    QV::GP::UnzipUtility unzip(archive);
    unzip.extractArchive(destination);
    unzip.closeArchive();
} catch (std::invalid_argument const& error) {
    throw Exception(Exception::Type::UnzipError, error.what());
} catch (std::runtime_error const& error) {
    throw Exception(Exception::Type::UnzipError, error.what());
}

} // namespace qv::installer::util
