#pragma once

#include "client/shell/automation/PVKeywords.h"
#include "client/shell/automation/RobotXmlRpcServer.h"

namespace qv::cloud::client {

class ClientState;

/// Adds the keywords that deploy products and watch the lists. Keywords run on the GUI thread.
class PVRobotXmlRpcServer final : public RobotXmlRpcServer
{
public:
    using RobotXmlRpcServer::bind;

    /// Everything given must outlive the event loop.
    /// @throws std::runtime_error at a second call, after which the keywords act on the new lists and orchestrator.
    void bind(DownloadListModel const& notInstalled, DownloadListModel const& updates,
              DownloadListModel const& installed, DeploymentOrchestrator& orchestrator, ClientState& state);

private:
    void addFullProductKeywords();
    void addUpdateKeywords();

    template <typename Result>
    void addKeyword(char const* name, char const* documentation,
                    Result (PVKeywords::*function)(std::string const&) const);
    void addKeyword(char const* name, char const* documentation, int (PVKeywords::*count)() const);

    std::unique_ptr<PVKeywords> m_productKeywords;
};

} // namespace qv::cloud::client
