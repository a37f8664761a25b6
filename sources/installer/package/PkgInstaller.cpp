#include "installer/package/PkgInstaller.h"

#include "helpertool/common/CommandAssembly.h"
#include "installer/Exception.h"
#include "installer/package/ChoiceChanges.h"
#include "installer/package/PostInstallPatch.h"
#include "libs/qvlibs/gp/files/FileName.h"
#include "platform/LogLine.h"
#include "platform/LoginItems.h"
#include "platform/Root.h"
#include "platform/files/RegularFile.h"

#include <boost/algorithm/string/predicate.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>

namespace fs = boost::filesystem;

namespace qv::installer::util {

namespace {

using boost::algorithm::contains;
using cloud::helper::quote;
using enum Exception::Type;

constexpr auto k_guiInstallerExecutablePath = "/System/Library/CoreServices/Installer.app/Contents/MacOS/Installer";
constexpr auto k_pathHardwareAgent = "/Library/Application Support/Velmora/Hardware/QVHardwareAgent.app";
constexpr auto k_pathHostIntegrationAgent = "/Library/Application Support/Velmora/Hardware/QVHostIntegrationAgent.app";

constexpr std::string_view k_indicatorProgress = "installer:%";
constexpr double wholePercent = 100;
constexpr auto k_indicatorReqRestart = "The install requires restarting now.";

constexpr std::array k_successfulInstallation{
    "The install was successful",
    "installer: The upgrade was successful",
    "installer:PHASE:The software was successfully installed",
};

struct FailurePhrase
{
    char const* text;
    Exception::Type type;
};

/// The first phrase that a text contains decides.
constexpr std::array k_logExceptions{
    FailurePhrase{"Installation cannot proceed, as not all requirements were met. This product requires at least OSX",
                  UnsupportedOsVersion},
    FailurePhrase{"The installer cannot update programs that are running.", ApplicationRunning},
    FailurePhrase{"application cannot be found in the stored installation directory.", InvalidTargetDirectory},
    FailurePhrase{"either could not be found or was malformed.", XmlError},
    FailurePhrase{"installer: Error - A more recent version of", NewerVersionInstalled},
    FailurePhrase{"installer: Error - Installation folder not found!", InstallationNotFound},
    FailurePhrase{"installer: Error - No library found under the registered installation path", InstallationNotFound},
    FailurePhrase{"installer: Error the package path specified was invalid", InstallerExecutableError},
    FailurePhrase{"installer: Error trying to locate volume at", InvalidTargetDirectory},
    FailurePhrase{"installer: Failed to insert requested disc.", DiscNotInserted},
    FailurePhrase{"installer: The install failed", Unknown},
};

constexpr auto libraryPackageMarker = "Library Part";
constexpr auto domainPrefix = "com.velmora.";
constexpr auto libraryKeyPrefix = "lib_";

bool isDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The fraction that a whole line such as "installer:%45.5" reports. The number never follows the locale, and is not
/// matched with `std::regex`, which takes stack for every character of a line whose length the package decides. A
/// package can print such a line itself, so a share above the whole is no progress.
std::optional<float> progressIn(std::string_view line)
{
    if (!line.starts_with(k_indicatorProgress)) {
        return std::nullopt;
    }
    auto number = line.substr(k_indicatorProgress.size());
    if (number.ends_with('\n')) {
        number.remove_suffix(1);
    }
    auto const point = number.find('.');
    double percent = 0;
    if (point == std::string_view::npos || !isDigits(number.substr(0, point)) || !isDigits(number.substr(point + 1))
        || std::from_chars(number.data(), number.data() + number.size(), percent).ec != std::errc{}
        || percent > wholePercent) {
        return std::nullopt;
    }
    return static_cast<float>(percent / wholePercent);
}

/// A fixed system program as the first word of a command line.
std::string systemCommand(char const* fixedPath)
{
    return quote(platform::systemPath(fixedPath).string());
}

/// The commands that get this handler say nothing when all is well.
LineCallback failOnOutput(Exception::Type failure)
{
    return [failure](std::string const& line) {
        if (!line.empty()) {
            throw Exception(failure);
        }
    };
}

bool isPresent(fs::path const& path)
{
    boost::system::error_code unreadable;
    return fs::exists(path, unreadable);
}

std::vector<fs::path> missingAgents()
{
    std::vector agents{platform::systemPath(k_pathHardwareAgent), platform::systemPath(k_pathHostIntegrationAgent)};
    std::erase_if(agents, isPresent);
    return agents;
}

void addLoginItemHelper(fs::path const& application, bool hidden)
{
    // The product works without it, so a failure does not fail the installation.
    std::ignore = platform::addLoginItem({application, hidden});
}

std::string toText(PreferenceValue const& value)
{
    return std::visit([](auto const& typed) { return fmt::to_string(typed); }, value);
}

} // namespace

PkgInstaller::PkgInstaller(Configuration configuration, CommandExecutorDefault& executor)
    : ArtifactInstaller(std::move(configuration), executor)
{
}

void PkgInstaller::start(fs::path const& package)
{
    if (m_configuration.contentFromInstallMedium) {
        installContentFromMedium(package);
    } else if (m_configuration.patchPostInstallScripts) {
        auto const patched = detail::patchPostInstallHardwareAgentScript(package);
        runSystemInstaller(patched.package);
    } else {
        runSystemInstaller(package);
    }
}

void PkgInstaller::runSystemInstaller(fs::path const& package)
{
    std::vector<std::string> arguments{"-pkg", package.string(), "-verboseR", "-target", "/"};
    auto const watch = [this](std::string const& line) { watchInstallerProgress(line); };
    if (!m_configuration.unattended) {
        m_executor.execute(systemCommand(k_guiInstallerExecutablePath), watch, arguments);
        return;
    }

    ScopedPath choiceChanges;
    if (!m_configuration.isUpdate) {
        createFolder(m_configuration.appLocation);
        choiceChanges = writeChoiceChangesXML(package);
        patchChoiceChangesXml(choiceChanges.path(), m_configuration);
        arguments.insert(arguments.end(), {"-applyChoiceChangesXML", choiceChanges.path().string()});
    }

    auto const missingBefore = missingAgents();
    m_executor.executeWithPrivileges(k_cmdInstallerExecutablePath, watch, arguments);
    for (auto const& agent : missingBefore) {
        if (isPresent(agent)) {
            addLoginItemHelper(agent, true);
        }
    }
}

ScopedPath PkgInstaller::writeChoiceChangesXML(fs::path const& package)
{
    ScopedPath file(m_configuration.temporaryFolder / fs::unique_path("%%%%-%%%%-%%%%-%%%%.xml"));
    auto output = platform::createFile(file.path());
    if (!output) {
        throw Exception(XmlError);
    }

    std::string xml;
    std::string errors;
    auto const collect = [&](std::string const& piece) {
        if (!xml.empty() || contains(piece, "<?xml")) {
            xml += piece;
        }
        if (contains(piece, "Error - ")) {
            errors += piece;
        }
    };
    m_executor.execute(systemCommand(k_cmdInstallerExecutablePath), collect,
                       {"-pkg", package.string(), "-showChoiceChangesXML", k_mergeErrorStream});

    parseOutputForExceptionsToThrow(errors);
    if (xml.empty() || !output.writeAll(xml) || !output.close()) {
        throw Exception(XmlError);
    }
    return file;
}

void PkgInstaller::watchInstallerProgress(std::string const& line)
{
    if (line.empty()) {
        return;
    }
    logMessage(line);

    auto const inLine = [&](char const* phrase) { return contains(line, phrase); };
    if (inLine(k_indicatorReqRestart)) {
        m_restartRequested = true;
    }
    if (auto const progress = progressIn(line); progress && m_configuration.progressCallback) {
        m_configuration.progressCallback(*progress);
    }
    if (!m_succeeded && std::ranges::any_of(k_successfulInstallation, inLine)) {
        m_succeeded = true;
        m_messages.clear();
    }
    parseOutputForExceptionsToThrow(line);
}

void PkgInstaller::parseOutputForExceptionsToThrow(std::string const& text)
{
    for (auto const& phrase : k_logExceptions) {
        if (contains(text, phrase.text)) {
            m_succeeded = false;
            throw Exception(phrase.type);
        }
    }
}

void PkgInstaller::installContentFromMedium(fs::path const& package)
{
    // The helper would extract into its own working folder, and another folder would be registered.
    if (m_configuration.contentLocation.empty()) {
        throw Exception(InvalidTargetDirectory);
    }
    auto const& host = m_configuration.poweredBy;
    auto const folderName = detail::getContentFolderName(m_configuration.productName, host);
    if (!executeExtractionAndCopyFix(package, folderName)) {
        return;
    }

    auto& values = m_configuration.productSpecificValues;
    values["ContentDir"] = QV::GP::FileName::POSIX2HFSPath((m_configuration.contentLocation / folderName).string());
    writePlist(m_configuration.registryKey, values);
    if (host == "Tambrel") {
        writeTambrelContentPlist(m_configuration.registryKey);
    } else if (host == "Pellion") {
        writePellionContentPlist(m_configuration.registryKey);
    }
    m_succeeded = true;
}

bool PkgInstaller::executeExtractionAndCopyFix(fs::path const& package, std::string const& folderName)
try {
    // The name comes from a downloaded file and must not choose where the helper writes.
    if (fs::path const name = folderName; std::count(name.begin(), name.end(), "..") != 0) {
        logMessage("The content folder would lie outside the content location: " + folderName);
        return false;
    }

    auto const work = detail::newWorkFolderPath();
    auto const content = m_configuration.contentLocation / folderName;
    createFolder(work);
    createFolder(content);
    for (auto const& entry : fs::recursive_directory_iterator(package.parent_path())) {
        if (contains(entry.path().string(), libraryPackageMarker)) {
            extractLibraryPart(entry.path(), work / entry.path().filename(), content);
        }
    }
    return true;
} catch (Exception const&) {
    return false;
}

void PkgInstaller::extractLibraryPart(fs::path const& part, fs::path const& expansion, fs::path const& content)
{
    auto const removeExpansion = [&] {
        m_executor.executeWithPrivileges(k_cmdRemove, failOnOutput(RemoveFolderError),
                                         {"-r", "-f", expansion.string()});
    };
    try {
        m_executor.expandPackage(part.string(), expansion.string());
        m_executor.extractArchive((expansion / "Payload").string(), content.string(), {"--strip-components 2"});
    } catch (Exception const&) {
        // It is as large as the library, and a full disk is the likely cause.
        removeExpansion();
        throw;
    }
    removeExpansion();
}

void PkgInstaller::writePlist(std::string const& domain, PreferenceValues const& values)
{
    auto const fullDomain = domainPrefix + domain;
    for (auto const& [key, value] : values) {
        m_executor.writePlist(fullDomain, key, value);
        // Key and value come from the product's information, and this output is read line by line.
        std::cout << platform::escapedForLog(
                         fmt::format("Attempt to write key={} value={} to domain: {}", key, toText(value), fullDomain))
                         + '\n';
    }
}

void PkgInstaller::writeTambrelContentPlist(std::string const& domain)
{
    m_executor.writePlist("com.velmora.Tambrel Content", libraryKeyPrefix + domain, domain);
}

void PkgInstaller::writePellionContentPlist(std::string const& domain)
{
    m_executor.writePlist("com.velmora.Pellion Content", libraryKeyPrefix + domain, domain);
}

void PkgInstaller::createFolder(fs::path const& folder)
{
    m_executor.executeWithPrivileges(k_cmdMakedir, failOnOutput(CreateFolderError), {"-p", folder.string()});
}

} // namespace qv::installer::util
