#pragma once

#include "client/viewmodels/account/IWelcomePopupModel.h"

namespace qv::cloud::client {

class IVolumeMonitor;

/// Greets a new account, unless the user has come with an install medium.
class WelcomePopupModel final : public IWelcomePopupModel
{
public:
    explicit WelcomePopupModel(IVolumeMonitor& volumeMonitor);

    void onAccountCreationResult(HalvexApi::Result const& result) override;

private:
    IVolumeMonitor& m_volumeMonitor;
};

} // namespace qv::cloud::client
