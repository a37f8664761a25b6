/*
 * Registers three state types with Qt's meta-type system at run time, so call it before the first
 * queued connection that carries one.
 */
#include "client/deployment/MetaTypes.h"

#include "client/deployment/relocation/ProductRelocationModel.h"
#include "client/deployment/selfupdate/ISelfUpdateDownload.h"
#include "client/deployment/selfupdate/SelfUpdateInstallation.h"

namespace qv::cloud::client {

void registerDeploymentMetaTypes()
{
    qRegisterMetaType<BatchRelocationState>();
    qRegisterMetaType<ISelfUpdateDownload::Status>();
    qRegisterMetaType<SelfUpdateInstallation::Status>();
}

} // namespace qv::cloud::client
