#pragma once

#include "client/common/LogMessage.h"
#include "client/deployment/content/ContentInstallation.h"
#include "uret/application/tracking/Send.h"

namespace qv::cloud::client {

class IEasyPAL;
class LogModel;

/// Lets the product library judge the library file, and then registers the product there. Tells the user of every
/// failure, and sends one attempt event and one outcome event for each request.
class RealContentInstallation final : public ContentInstallation
{
    Q_OBJECT

public:
    using LocateAttemptEvent = tracking::installation::LocateAttemptEvent;
    using LocateLibraryEvent = tracking::installation::LocateLibraryEvent;

    RealContentInstallation(
        IEasyPAL const& pal, LogModel& logModel,
        tracking::Sender<LocateAttemptEvent> sendAttempt = tracking::defaultSender<LocateAttemptEvent>(),
        tracking::Sender<LocateLibraryEvent> sendOutcome = tracking::defaultSender<LocateLibraryEvent>());

    [[nodiscard]] QV::PA::eProductLocationValidity
    libraryPathIsValid(commons::UPID const& upid, boost::filesystem::path const& path) const override;
    [[nodiscard]] QV::PA::eProductLocationValidity
    libraryPathIsValid(QV::PA::SNPID const& snpid, boost::filesystem::path const& path) const override;

    void installLibrary(commons::UPID const& upid, QV::PA::SNPID const& snpid, QString const& path,
                        std::shared_ptr<EventContext> eventContext) override;

private:
    void addProduct(InstallableArtifact const& artifact, QV::PA::SNPID const& snpid,
                    boost::filesystem::path const& libraryFile, LocateLibraryEvent& outcome);
    /// For a text of our own.
    void reportFailure(QString const& text, LocateLibraryEvent& outcome);
    /// `text` is what the usage event says: `message` as plain text.
    void reportFailure(LogMessage const& message, QString const& text, LocateLibraryEvent& outcome);

    IEasyPAL const& m_pal;
    LogModel& m_logModel;
    tracking::Sender<LocateAttemptEvent> m_sendAttempt;
    tracking::Sender<LocateLibraryEvent> m_sendOutcome;
};

} // namespace qv::cloud::client
