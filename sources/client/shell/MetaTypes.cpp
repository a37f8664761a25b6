/*
 * Gathers the registrations of the separate areas into one call, to be made before their types are
 * first sent through queued signals.
 */
#include "client/shell/MetaTypes.h"

#include "client/cloud/MetaTypes.h"
#include "client/deployment/MetaTypes.h"
#include "client/productlists/MetaTypes.h"
#include "client/productstate/MetaTypes.h"
#include "client/viewmodels/MetaTypes.h"

namespace qv::cloud::client {

void registerMetaTypes()
{
    registerCloudMetaTypes();
    registerProductStateMetaTypes();
    registerDeploymentMetaTypes();
    registerProductListsMetaTypes();
    registerViewModelsMetaTypes();
}

} // namespace qv::cloud::client
