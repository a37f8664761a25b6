#pragma once

#include "client/deployment/aria2w/DownloadResult.h"
#include "client/deployment/aria2w/RunDescription.h"

#include <mutex>
#include <optional>
#include <string_view>

namespace qv::aria2w {

/// The state that the copies of a `DownloadHandle` share; see there for the contract.
class DownloadHandleImpl
{
public:
    explicit DownloadHandleImpl(RunDescription description);

    DownloadResult start();
    void stop();
    void stop_and_remove_artifact();

private:
    enum class State
    {
        Idle,
        /// For good: the artifact was removed on request.
        Finished,
        Running,
    };

    enum class StopRequest
    {
        None,
        KeepArtifact,
        RemoveArtifact,
    };

    [[nodiscard]] bool isFinished();
    /// False when the download was ended for good in the meantime.
    [[nodiscard]] bool beginRun();
    void abandonRun();
    /// How a run ended that was not stopped on request.
    struct Ending
    {
        /// Of no meaning when a signal ended aria2c.
        int exitCode = 0;
        bool isSignalled = false;
    };

    /// Nothing when aria2c was stopped on request.
    [[nodiscard]] std::optional<Ending> run(boost::filesystem::path const& aria2c);
    [[nodiscard]] bool isStopRequested();
    [[nodiscard]] bool isStopDue();
    void parse(std::string_view line);
    [[nodiscard]] DownloadResult endRun(std::optional<Ending> ending);

    // These need the lock.
    DownloadResult finishWithoutArtifact();
    void remove_artifact() const;

    RunDescription const m_description;

    std::mutex m_mutex;
    State m_state = State::Idle;
    StopRequest m_stopRequest = StopRequest::None;
    /// Empty until aria2c names its file, which it renames when the name is taken. Kept from run to run.
    std::string m_artifactPath;
    bool m_isTransferred = false;
};

} // namespace qv::aria2w
