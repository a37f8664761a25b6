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
    void bind(DownloadListModel const& notInstalled, DownloadListModel const& updates,
              DownloadListModel const& installed, DeploymentOrchestrator& orchestrator, ClientState& state);

private:
    void addFullProductKeywords();
    void addUpdateKeywords();

    template <typename Result>
    void addProductKeyword(char const* name, char const* documentation,
                           Result (PVKeywords::*function)(std::string const&) const);
    void addListedKeyword(char const* name, char const* documentation, DownloadListModel const& list);
    void addCountKeyword(char const* name, char const* documentation, DownloadListModel const& list);

    std::unique_ptr<PVKeywords> m_productKeywords;
};

} // namespace qv::cloud::client
