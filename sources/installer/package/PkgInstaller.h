#pragma once

#include "installer/ArtifactInstaller.h"
#include "installer/package/ScopedPath.h"

namespace qv::installer::util {

/// Installs a package with the system installer and turns that installer's output into progress, success, a restart
/// request or an `Exception`. A content library from an install medium is extracted and registered instead.
///
/// During a privileged run the output, and so the progress callback, is handled on the helper client's reader thread
/// while the installation thread waits.
class PkgInstaller final : public ArtifactInstaller
{
public:
    PkgInstaller(Configuration configuration, CommandExecutorDefault& executor);

    void start(boost::filesystem::path const& package) override;

private:
    void runSystemInstaller(boost::filesystem::path const& package);
    [[nodiscard]] ScopedPath writeChoiceChangesXML(boost::filesystem::path const& package);
    void watchInstallerProgress(std::string const& line);
    void parseOutputForExceptionsToThrow(std::string const& text);

    void installContentFromMedium(boost::filesystem::path const& package);
    /// Extracts every library package beside or below `package` into the content folder of that name.
    [[nodiscard]] bool executeExtractionAndCopyFix(boost::filesystem::path const& package,
                                                   std::string const& folderName);
    void extractLibraryPart(boost::filesystem::path const& part, boost::filesystem::path const& expansion,
                            boost::filesystem::path const& content);
    void writePlist(std::string const& domain, PreferenceValues const& values);
    // Each lists a library in the domain from which its host product learns of it.
    void writeTambrelContentPlist(std::string const& domain);
    void writePellionContentPlist(std::string const& domain);

    void createFolder(boost::filesystem::path const& folder);
};

} // namespace qv::installer::util
