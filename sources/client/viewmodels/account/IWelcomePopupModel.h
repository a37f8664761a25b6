#pragma once

#include "client/cloud/api/HalvexApi.h"

#include <QObject>

namespace qv::cloud::client {

/// Decides whether a new account is greeted with a popup. Lives on the GUI thread.
class IWelcomePopupModel : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    virtual void onAccountCreationResult(qv::cloud::client::HalvexApi::Result const& result) = 0;

Q_SIGNALS:
    void showWelcomePopup();
};

} // namespace qv::cloud::client
