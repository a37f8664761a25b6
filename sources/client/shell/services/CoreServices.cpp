/*
 * Holds the transport by reference, so it must outlive the services; `workerObjects` lists neither
 * `api` nor `pal`.
 */
#include "client/shell/services/CoreServices.h"

namespace qv::cloud::client {

CoreServices::CoreServices(httptransport::Transport& transport)
    : transport(transport)
{
}

QObjectList CoreServices::workerObjects()
{
    return {&settings, &configuration, &persistor, &log, &locationCheck, &helperCheck, &selfUpdateCheck};
}

} // namespace qv::cloud::client
