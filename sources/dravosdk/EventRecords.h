/*
 * Gives the daemon's deployment, uninstallation and status events a form free of protobuf types,
 * as enumerations with a fixed 32-bit base and as the signatures of the callbacks that
 * `IApplication` registers. A deployment callback gets the deployment's identifier along with the
 * product's, so one callback can serve several deployments, while an uninstallation callback gets
 * the product alone.
 */
#pragma once

#include "dravosdk/Identifiers.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dravo {

/// The outcome of the checks that the daemon makes before a download.
enum class DeploymentResultCode : std::int32_t
{
    // The written-out numbers keep each code's value when another is inserted before it.
    OK = 0,
    NOT_ENOUGH_SPACE_ON_DOWNLOAD_VOLUME = 1,
    NOT_ENOUGH_SPACE_ON_INSTALL_VOLUME = 2,
    NOT_ENOUGH_SPACE_ON_SEPARATE_DOWNLOAD_AND_INSTALL_VOLUMES = 3,
    NOT_ENOUGH_SPACE_ON_SHARED_DOWNLOAD_AND_INSTALL_VOLUMES = 4,
    UNABLE_TO_DOWNLOAD_METALINK = 5,
    DOWNLOAD_DIR_MISSING = 6,
    INSTALL_DIR_MISSING = 7,
};

enum class DaemonStatus : std::int32_t
{
    StartupStarted = 0,
    StartupEnded = 1,
    Heartbeat = 2,
};

using DeploymentCallback = std::function<void(DeploymentID const&, ProductId const&)>;
using DeploymentProgressCallback = std::function<void(DeploymentID const&, ProductId const&, float progress)>;
using DeploymentFailureCallback =
    std::function<void(DeploymentID const&, ProductId const&, std::string const& message)>;
using PreDownloadCheckFailureCallback =
    std::function<void(DeploymentID const&, ProductId const&, DeploymentResultCode const&, std::string const& message)>;
using DaemonStatusCallback = std::function<void(DaemonStatus const&)>;
using UninstallCallback = std::function<void(ProductId const&)>;
using UninstallFailureCallback = std::function<void(ProductId const&, std::string const& message)>;

} // namespace dravo
