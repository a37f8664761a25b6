#pragma once

#include "uret/application/EventLoggers.h"

#include <QString>

// How downloads, installer jobs and their failures are described to the event loggers.
namespace qv::cloud::client {

class ProductDownload;
struct Error;
struct InstallableArtifact;

void updateDownloadEventLogger(DownloadEventLogger& logger, ProductDownload const& download, bool isReinstall);
void updateInstallationEventLogger(InstallationEventLogger& logger, InstallableArtifact const& artifact,
                                   bool isReinstall);

/// The log message and the detail, if there is one.
[[nodiscard]] QString loggedFailureReason(Error const& error);

} // namespace qv::cloud::client
