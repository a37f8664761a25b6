#pragma once

#include <QObject>

namespace qv::cloud::client {

class ApplicationLocationCheck;
class HelperToolInstallCheck;
class StartupErrorViewModel;

/// Words the outcome of the two start-up checks for the overlay. A wrong location hides all else. Lives on the GUI
/// thread.
class StartupErrorViewModelConnector final : public QObject
{
    Q_OBJECT

public:
    StartupErrorViewModelConnector(StartupErrorViewModel& viewModel, ApplicationLocationCheck const& location,
                                   HelperToolInstallCheck const& helperTool);

private:
    void sync();

    StartupErrorViewModel& m_viewModel;
    ApplicationLocationCheck const& m_location;
    HelperToolInstallCheck const& m_helperTool;
};

} // namespace qv::cloud::client
