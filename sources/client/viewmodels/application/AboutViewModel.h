#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// The texts of the About dialog. Lives on the GUI thread.
class AboutViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version WRITE setVersion NOTIFY versionChanged)
    Q_PROPERTY(QString copyright READ copyright WRITE setCopyright NOTIFY copyrightChanged)
    Q_PROPERTY(QString team READ team WRITE setTeam NOTIFY teamChanged)
    Q_PROPERTY(QString ariaLicenseFile READ ariaLicenseFile WRITE setAriaLicenseFile NOTIFY ariaLicenseFileChanged)

public:
    QString version() const { return m_version; }
    QString copyright() const { return m_copyright; }
    QString team() const { return m_team; }
    /// The path of the download tool's licence.
    QString ariaLicenseFile() const { return m_ariaLicenseFile; }

Q_SIGNALS:
    void versionChanged(QString const& version);
    void copyrightChanged(QString const& copyright);
    void teamChanged(QString const& team);
    void ariaLicenseFileChanged(QString const& ariaLicenseFile);
    /// The application's menu raises this, and the window opens the dialog.
    void showAboutDialog();

public Q_SLOTS:
    void setVersion(QString const& version);
    void setCopyright(QString const& copyright);
    void setTeam(QString const& team);
    void setAriaLicenseFile(QString const& ariaLicenseFile);

private:
    QString m_version;
    QString m_copyright;
    QString m_team;
    QString m_ariaLicenseFile;
};

} // namespace qv::cloud::client
