#pragma once

#include <QSettings>

namespace qv::cloud::client {

/// The `QSettings` of the preference domain "com.velmora.Portavo", which other code and other processes read and write
/// too. Changes reach the file when the object's thread returns to its event loop, and at destruction. A file that it
/// cannot read gives the defaults and is never replaced, so that what others stored there survives.
class ApplicationSettings final : public QSettings
{
public:
    ApplicationSettings();
    ~ApplicationSettings() override;

protected:
    bool event(QEvent* event) override;
};

/// Writes the changes of `settings` at once, as `ApplicationSettings` does on its own: under the lock of the domain,
/// and not at all when the lock cannot be had. `QSettings::sync` would skip the lock.
void syncSettings(QSettings& settings);

} // namespace qv::cloud::client
