#pragma once

#include "installer/Configuration.h"
#include "installer/commands/CommandExecutorDefault.h"

#include <string>
#include <vector>

namespace qv::installer::util {

/// Installs one package or bundle and keeps the outcome. `start` is called once, on the installation thread; the
/// outcome is read after it has returned.
class ArtifactInstaller
{
public:
    virtual ~ArtifactInstaller() = default;

    ArtifactInstaller(ArtifactInstaller const&) = delete;
    ArtifactInstaller& operator=(ArtifactInstaller const&) = delete;

    /// Throws `Exception`.
    virtual void start(boost::filesystem::path const& installer) = 0;

    /// The installer asked for a restart, or the product is known to install a driver.
    [[nodiscard]] bool restartRequired() const;
    [[nodiscard]] bool succeeded() const { return m_succeeded; }
    [[nodiscard]] std::vector<std::string> const& messages() const { return m_messages; }

protected:
    /// The executor must outlive this object.
    ArtifactInstaller(Configuration configuration, CommandExecutorDefault& executor);

    /// Collects the text without its newlines.
    void logMessage(std::string text);

    Configuration m_configuration;
    bool m_restartRequested = false;
    bool m_succeeded = false;
    CommandExecutorDefault& m_executor;
    std::vector<std::string> m_messages;
};

} // namespace qv::installer::util
