#pragma once

#include "installer/ArtifactInstaller.h"

#include <cstdint>

namespace qv::installer::util {

/// Installs an application bundle by having the helper tool copy it into the application folder, file by file. A
/// failed copy is not rolled back. Everything, the progress callback included, runs on the installation thread.
class AppBundleInstaller final : public ArtifactInstaller
{
public:
    AppBundleInstaller(Configuration configuration, CommandExecutorDefault& executor);

    void start(boost::filesystem::path const& bundle) override;

private:
    void watchCopy(std::string const& line);

    std::uint64_t m_copiedEntries = 0;
    std::uint64_t m_totalEntries = 0;
};

} // namespace qv::installer::util
