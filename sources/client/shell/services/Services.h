#pragma once

#include "client/shell/services/AccountServices.h"
#include "client/shell/services/CoreServices.h"
#include "client/shell/services/DeploymentServices.h"
#include "client/shell/services/ProductServices.h"
#include "client/shell/services/SelfUpdateServices.h"
#include "client/shell/services/TelemetryServices.h"
#include "libs/httptransport/Transport.h"

namespace qv::cloud::client {

/// Every service of the application, by area, in the order in which they are built.
///
/// All are built and destroyed on the GUI thread. In between, those that an area names in `workerObjects` live on the
/// worker thread.
struct Services
{
    QObjectList workerObjects()
    {
        return core.workerObjects() + products.workerObjects() + account.workerObjects() + deployment.workerObjects()
               + selfUpdate.workerObjects();
    }

    /// The HTTP transport of the cloud calls and of the usage events. Built first and ended last, once the facade has
    /// waited for its calls and the usage events have stopped, so that nothing sends through it once it has ended.
    httptransport::Transport transport;
    TelemetryServices telemetry{transport};
    CoreServices core{transport};
    /// Stands apart because the products follow it, and yet have to hear of `upToDate` before the automatic sign-in.
    LogInModel cloudLogInModel;
    ProductServices products{core, cloudLogInModel};
    AccountServices account{core, cloudLogInModel};
    DeploymentServices deployment{core, products, telemetry};
    SelfUpdateServices selfUpdate{core, telemetry};
};

} // namespace qv::cloud::client
