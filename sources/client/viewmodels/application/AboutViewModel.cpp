/*
 * Stores the four dialog texts, each passed with its own change signal to the shared
 * `setAndNotify` helper. The texts are independent of each other, so the setters can be called in
 * any order, and a new text needs its own member, signal and setter.
 */
#include "client/viewmodels/application/AboutViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void AboutViewModel::setVersion(QString const& version)
{
    setAndNotify(this, m_version, version, &AboutViewModel::versionChanged);
}

void AboutViewModel::setCopyright(QString const& copyright)
{
    setAndNotify(this, m_copyright, copyright, &AboutViewModel::copyrightChanged);
}

void AboutViewModel::setTeam(QString const& team)
{
    setAndNotify(this, m_team, team, &AboutViewModel::teamChanged);
}

void AboutViewModel::setAriaLicenseFile(QString const& ariaLicenseFile)
{
    setAndNotify(this, m_ariaLicenseFile, ariaLicenseFile, &AboutViewModel::ariaLicenseFileChanged);
}

} // namespace qv::cloud::client

#include "moc_AboutViewModel.cpp"
