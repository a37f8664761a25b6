#include "client/common/MetaTypes.h"

#include "client/common/Error.h"
#include "client/common/HelperToolInstallCheck.h"
#include "client/common/LogMessage.h"

namespace qv::cloud::client {

void registerCommonMetaTypes()
{
    qRegisterMetaType<commons::DownloadID>();
    qRegisterMetaType<commons::UPID>();
    qRegisterMetaType<commons::VersionNumber>();
    qRegisterMetaType<Error>();
    qRegisterMetaType<HelperToolInstallStatus>();
    qRegisterMetaType<LogMessage>();
    qRegisterMetaType<std::string>();
}

} // namespace qv::cloud::client
