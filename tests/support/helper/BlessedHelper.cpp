#include "tests/support/helper/BlessedHelper.h"

#include "helper/Client.h"
#include "platform/Bundle.h"
#include "platform/service/Launcher.h"

#include <csignal>
#include <stdexcept>
#include <tuple>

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
    // Blessing again leaves the client with an unused connection. The old one would log its loss from its own thread,
    // into a root that is being removed by then.
    platform::overrideApplicationBundle(builtBundle());
    std::ignore = cloud::helper::Client::instance().installService();

    platform::stopService(m_service);
    platform::overrideApplicationBundle(std::nullopt);
}

void BlessedHelper::kill() const
{
    ::kill(platform::serviceProcess(m_service).value(), SIGKILL);
}

} // namespace qv::test
