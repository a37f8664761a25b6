/*
 * Takes one installation from the downloaded file to its result. The constructor completes and
 * checks the configuration, so a file of unknown kind fails before `start`. `start` then opens the
 * container, creates the installer for the settled type and runs it; the order matters, as opening
 * the container is what settles the type in `m_configuration`.
 */
#include "installer/InstallerImpl.h"

#include "installer/AppBundleInstaller.h"
#include "installer/Exception.h"
#include "installer/artifact/Finders.h"
#include "installer/package/PkgInstaller.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <array>

namespace fs = boost::filesystem;

namespace qv::installer {

namespace {

struct FileKind
{
    std::string_view extension;
    Container container = Container::Unknown;
    Type type = Type::Unknown;
};

// Containers leave the type `Unknown`, as the name of an image or archive does not tell what is
// inside; `openContainer` settles it.
constexpr std::array fileKinds{
    FileKind{".iso", Container::IsoImage},
    FileKind{".zip", Container::ZipArchive},
    FileKind{".dmg", Container::DiskImage},
    FileKind{".pkg", Container::Plain, Type::Pkg},
    FileKind{".app", Container::Plain, Type::App},
    FileKind{".exe", Container::Plain, Type::Exe},
    FileKind{".deb", Container::Plain, Type::Deb},
    FileKind{".qvpkg", Container::Plain, Type::Qvpkg},
    FileKind{".qvsup", Container::Plain, Type::Qvsup},
};

FileKind kindOf(fs::path const& file)
{
    // The extension is lowered first, so "Setup.PKG" is found as ".pkg".
    auto const kind = std::ranges::find(fileKinds, util::lowerCaseExtension(file), &FileKind::extension);
    return kind != fileKinds.end() ? *kind : FileKind{};
}

} // namespace

InstallerImpl::InstallerImpl(Configuration configuration)
    : m_configuration(std::move(configuration))
    , m_executor(std::make_shared<util::CommandExecutorDefault>())
{
    validateConfiguration();
}

InstallationResult InstallerImpl::start()
{
    // The exchange is atomic, so of two simultaneous calls just one goes on. The flag is never
    // reset: even after a failed run, another attempt needs a new object.
    if (m_started.exchange(true)) {
        throw Exception(Exception::Type::AlreadyStarted);
    }

    auto const installerToRun = openContainer();
    createArtifactInstaller();
    // With an error code `exists` does not throw; a path that cannot be queried counts as not
    // found.
    if (boost::system::error_code error; !fs::exists(m_configuration.installerPath, error)) {
        throw Exception(Exception::Type::InstallerNotFound);
    }
    m_artifactInstaller->start(installerToRun);

    return {.restart = m_artifactInstaller->restartRequired() ? RestartState::RestartRequired : RestartState::NoRestart,
            .exitState = m_exitState,
            .succeeded = m_artifactInstaller->succeeded(),
            .messages = m_artifactInstaller->messages()};
}

void InstallerImpl::validateConfiguration()
{
    if (m_configuration.installerPath.empty()) {
        throw Exception(Exception::Type::InvalidConfiguration, "the installer path cannot be empty");
    }

    auto const detected = kindOf(m_configuration.installerPath);
    auto& container = m_configuration.container;
    auto& type = m_configuration.type;
    if (container == Container::Unknown) {
        container = detected.container;
    }
    // A type that the caller set wins over the file's name. `Plain` set for a ".dmg" without a
    // type is refused below, since that extension yields no type.
    if (container == Container::Plain && type == Type::Unknown) {
        type = detected.type;
    }
    if (container == Container::Unknown || (container == Container::Plain && type == Type::Unknown)) {
        throw Exception(Exception::Type::InvalidConfiguration, "could not detect the installer type");
    }
}

fs::path InstallerImpl::openContainer()
{
    if (m_configuration.container == Container::Plain) {
        return m_configuration.installerPath;
    }
    // Kept in a member, not a local, because the opened container must last while the installer
    // works on its contents.
    m_artifact = std::make_unique<util::ScopedInstallerArtifact>(
        m_configuration.container, m_configuration.installerPath, m_configuration.temporaryFolder, m_executor,
        [this](ExitState state) { m_exitState = state; });
    m_configuration.type = m_artifact->process(m_configuration.type);
    return m_artifact->installerPath();
}

void InstallerImpl::createArtifactInstaller()
{
    // The executor is lent by reference; `m_executor` is declared before `m_artifactInstaller` and
    // so outlives it.
    switch (m_configuration.type) {
    case Type::App:
        m_artifactInstaller = std::make_unique<util::AppBundleInstaller>(m_configuration, *m_executor);
        break;
    case Type::Pkg:
        m_artifactInstaller = std::make_unique<util::PkgInstaller>(m_configuration, *m_executor);
        break;
    default:
        throw Exception(Exception::Type::InvalidConfiguration, "this type of installer cannot be run");
    }
}

} // namespace qv::installer
