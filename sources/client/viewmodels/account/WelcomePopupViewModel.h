#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Whether the popup that greets a new account is open. The window clears the flag when the user closes it. Lives on
/// the GUI thread.
class WelcomePopupViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool popupEnabled READ popupEnabled WRITE onPopupEnabledChanged NOTIFY popupEnabledChanged)

public:
    bool popupEnabled() const { return m_popupEnabled; }

public Q_SLOTS:
    void onPopupEnabledChanged(bool enabled);

Q_SIGNALS:
    void popupEnabledChanged(bool enabled);

private:
    bool m_popupEnabled = false;
};

} // namespace qv::cloud::client
