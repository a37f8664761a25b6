#include "client/shell/services/CoreServices.h"

namespace qv::cloud::client {

QObjectList CoreServices::workerObjects()
{
    return {&settings, &configuration, &persistor, &log, &locationCheck, &helperCheck, &selfUpdateCheck};
}

} // namespace qv::cloud::client
