#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

class ISelfUpdateDownload;
class SelfUpdateCheck;
class SelfUpdateDownloadSizeCheck;
class SelfUpdateInstallation;
class SelfUpdateViewModel;

/// Tells the self-update screen where the update stands, and lets the user retry the stage that failed. Once a stage
/// has reported, the earlier ones are no longer shown. Lives on the GUI thread.
class SelfUpdateViewModelConnector final : public QObject
{
    Q_OBJECT

public:
    /// Catches up with what the services have done so far.
    SelfUpdateViewModelConnector(SelfUpdateViewModel& viewModel, SelfUpdateCheck& check, ISelfUpdateDownload& download,
                                 SelfUpdateDownloadSizeCheck const& sizeCheck, SelfUpdateInstallation& installation);

private:
    enum class Stage
    {
        None,
        Check,
        SizeCheck,
        Download,
        Installation,
    };

    struct Screen
    {
        QString title;
        QString message;
        QString error{};
        float progress = 0;
    };

    void catchUpWithCheck();
    void catchUpWithDownload();
    void catchUpWithInstallation();

    void syncCheckActive();
    void syncCheckUpdateFound();
    void syncCheckUpToDate();
    void syncCheckFailed(QString const& reason);
    void syncSizeCheckFailed(QString const& reason);
    void syncSizeCheckSucceeded();
    void syncDownloadActive(float progress);
    void syncDownloadFailed(QString const& reason);
    void syncDownloadSucceeded();
    void syncInstallationActive();
    void syncInstallationFailed(QString const& reason);

    void show(Stage stage, Screen const& screen);
    void retry();

    SelfUpdateViewModel& m_viewModel;
    SelfUpdateCheck& m_check;
    ISelfUpdateDownload& m_download;
    SelfUpdateInstallation& m_installation;
    /// The furthest that has reported.
    Stage m_stage = Stage::None;
};

} // namespace qv::cloud::client
