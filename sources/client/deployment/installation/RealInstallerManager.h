#pragma once

#include "client/deployment/installation/InstallerQueue.h"
#include "installer/Installer.h"

#include <utility>

namespace qv::cloud::client {

/// The installer queue over `Installer`, which has the interface of `installer::Installer`.
template <typename Installer>
class RealInstallerManager final : public InstallerQueue
{
public:
    RealInstallerManager(IEasyPAL& pal, Configuration& configuration, boost::filesystem::path temporaryFolder,
                         IProductReinstallationModel& reinstallations, StartEventSender sendStartEvent)
        : InstallerQueue(pal, configuration, std::move(temporaryFolder), reinstallations, std::move(sendStartEvent),
                         runInstaller)
    {
    }

private:
    static installer::InstallationResult runInstaller(installer::Configuration const& configuration)
    {
        return Installer(configuration).start();
    }
};

} // namespace qv::cloud::client
