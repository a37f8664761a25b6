#pragma once

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace qv::cloud::client {

namespace detail {

/// Where the settings are kept instead when their domain's file is not to be trusted. It comes first among the bases
/// of `ApplicationSettings`, so that it is there before `QSettings` opens its file.
class SettingsStandIn
{
protected:
    SettingsStandIn();

    /// The domain's file, or a file in a folder of our own that goes with this object.
    [[nodiscard]] QString settingsFile() const;

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

/// Reads the settings of the file that QSettings opened and hands over, as the format of `ApplicationSettings` does. A
/// damaged file reads as empty, so that the defaults apply, and so do a link, a file too large to be real and one that
/// others could have written, which `platform::PreferenceDomain::distrust` finds on the open descriptor: what it
/// judged is what is read, whatever the file's name leads to by then.
[[nodiscard]] bool readPropertyList(QIODevice& device, QSettings::SettingsMap& settings);

} // namespace detail

/// The `QSettings` of the preference domain "com.velmora.Portavo", which other code and other processes read and write
/// too. Changes reach the file when the object's thread returns to its event loop, and at destruction. A file that it
/// cannot read gives the defaults and is never replaced, so that what others stored there survives.
///
/// The file says where the password goes. One that another user could have written, or that could hold the start up
/// as a pipe or a device would, is not opened at all: the defaults apply, changes last as long as the object, and the
/// log says why.
class ApplicationSettings final : private detail::SettingsStandIn, public QSettings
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
