#pragma once

#include <QObject>

namespace qv::cloud::client {

class IWelcomePopupModel;
class WelcomePopupViewModel;

/// Opens the welcome popup when its model asks for it. All three live on the GUI thread.
class WelcomePopupViewModelConnector final : public QObject
{
public:
    WelcomePopupViewModelConnector(WelcomePopupViewModel& viewModel, IWelcomePopupModel& model);
};

} // namespace qv::cloud::client
