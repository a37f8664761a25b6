#include "helpertool/EventHandler.h"
#include "helpertool/common/Common.h"
#include "platform/SystemLog.h"
#include "platform/TemporaryFolderSweep.h"
#include "platform/service/CodeSignature.h"
#include "platform/service/Service.h"
#include "platform/service/ServiceListener.h"

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

namespace {

using namespace qv;
using platform::LogPriority;

void deleteFirstGenerationHelper()
{
    platform::Service const firstGeneration("com.velmora.Portavo.Helper");
    boost::system::error_code ignored;
    boost::filesystem::remove(firstGeneration.executable(), ignored);
    boost::filesystem::remove(firstGeneration.jobFile(), ignored);
}

/// Read once: "self-uninstall" removes the job file, and the helper goes on serving.
std::optional<platform::BlessedClient>& blessedClient()
{
    static auto client = platform::blessedClient(platform::Service(cloud::helper::helperLabel));
    return client;
}

bool hasValidSignature(platform::Peer const& peer)
{
    return blessedClient() && platform::isBlessedClient(*blessedClient(), peer);
}

/// Asked for each connection and for the sender of each of its messages.
bool connectionHandler(platform::Peer const& peer)
{
    auto const valid = hasValidSignature(peer);
    if (!valid) {
        platform::writeSystemLog(LogPriority::Notice, "Refused connection from client with bad signature");
    }
    return valid;
}

} // namespace

int main()
{
    std::optional<platform::ServiceListener> listener;
    auto const temporaryFolder = platform::enterServiceRoot();
    if (temporaryFolder) {
        // The folders of helpers that were killed are root's, which no start of the application may remove.
        platform::removeTemporaryFoldersOfEndedRuns();
        deleteFirstGenerationHelper();
        std::ignore = blessedClient();
        listener = platform::ServiceListener::checkIn();
    }
    if (!listener) {
        platform::writeSystemLog(LogPriority::Notice, "Failed to create service.");
        return EXIT_FAILURE;
    }

    std::move(*listener).run({
        .admit = connectionHandler,
        .unexpectedEvent = [] { platform::writeSystemLog(LogPriority::Notice, "Unexpected type"); },
        .answer = cloud::helper::eventHandler,
    });
    return EXIT_SUCCESS;
}
