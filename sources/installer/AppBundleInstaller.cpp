#include "installer/AppBundleInstaller.h"

#include "installer/Exception.h"
#include "installer/artifact/Finders.h"
#include "installer/commands/PrivilegedCopy.h"

namespace qv::installer::util {

AppBundleInstaller::AppBundleInstaller(Configuration configuration, CommandExecutorDefault& executor)
    : ArtifactInstaller(std::move(configuration), executor)
{
    m_succeeded = true;
}

void AppBundleInstaller::start(boost::filesystem::path const& bundle)
{
    // An update has no location, and the helper would copy the bundle into its own working folder.
    auto const& location = m_configuration.appLocation;
    if (location.empty()) {
        throw Exception(Exception::Type::InvalidTargetDirectory);
    }

    m_copiedEntries = 0;
    m_totalEntries = numberOfEntries(bundle) + 1;

    auto const ignoreLine = [](std::string const&) {};
    auto destination = location / bundle.filename();
    if (lowerCaseExtension(location) == ".app") {
        destination = location;
        m_executor.executeWithPrivileges(k_cmdRemove, ignoreLine, {"-r", "-f", location.string()});
    }
    auto const folder = destination.parent_path().string();
    m_executor.executeWithPrivileges(k_cmdMakedir, ignoreLine, {"-p", folder});
    m_executor.executeWithPrivileges(k_cmdCopy, [this](std::string const& line) { watchCopy(line); },
                                     {"-a", "-f", "-v", bundle.string(), folder});
}

void AppBundleInstaller::watchCopy(std::string const& line)
{
    // The failure first: the path of a file that was not copied may itself hold the arrow.
    if (line.starts_with(k_copyFailurePrefix)) {
        throw Exception(Exception::Type::InstallationBroken, line.substr(k_copyFailurePrefix.size()));
    }
    if (line.find(k_copyArrow) != std::string::npos) {
        ++m_copiedEntries;
        if (m_configuration.progressCallback) {
            m_configuration.progressCallback(static_cast<float>(m_copiedEntries) / static_cast<float>(m_totalEntries));
        }
    }
}

} // namespace qv::installer::util
