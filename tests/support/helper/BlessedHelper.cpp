#include "tests/support/helper/BlessedHelper.h"

#include "helper/Client.h"
#include "platform/Bundle.h"
#include "platform/service/Launcher.h"

#include <csignal>
#include <stdexcept>

namespace qv::test {

boost::filesystem::path builtBundle()
{
    return (boost::filesystem::path(PROGRAM_HELPERTOOL) / "../../../..").lexically_normal();
}

BlessedHelper::BlessedHelper()
    : m_service(cloud::helper::helperLabel)
{
    platform::overrideApplicationBundle(builtBundle());
    if (!cloud::helper::Client::instance().installService()) {
        throw std::runtime_error("cannot bless the helper tool into " + m_service.root().string());
    }
}

BlessedHelper::~BlessedHelper()
{
    platform::stopService(m_service);
    platform::overrideApplicationBundle(std::nullopt);
}

void BlessedHelper::kill() const
{
    ::kill(platform::serviceProcess(m_service).value(), SIGKILL);
}

} // namespace qv::test
