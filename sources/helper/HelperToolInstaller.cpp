#include "helper/HelperToolInstaller.h"

#include "helpertool/common/Common.h"
#include "platform/service/Blessing.h"

namespace qv::cloud::helper::detail {

HelperToolInstaller::HelperToolInstaller()
    : m_blessed(platform::authorizeBlessing() && platform::blessService(platform::Service(helperLabel)))
{
}

} // namespace qv::cloud::helper::detail
