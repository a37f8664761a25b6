#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// The release notes that a product's detail view asked for last, as HTML. They come from the cloud, so they are held
/// only as `OutsideMarkup` leaves them, which the window can show in little time and without loading anything but
/// pictures from the network. Lives on the GUI thread.
class ChangelogViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString changelog READ changelog NOTIFY changelogChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum State
    {
        IdleState,
        RetrievingState,
        RetrievedState,
        FailedState,
    };
    Q_ENUM(State)

    QString changelog() const { return m_changelog; }
    State state() const { return m_state; }

Q_SIGNALS:
    void changelogChanged(QString const& changelog);
    void stateChanged(qv::cloud::client::ChangelogViewModel::State state);
    void changelogRetrievalStarted(QString const& upid, QString const& fromVersion, QString const& toVersion);

public Q_SLOTS:
    /// Does not withdraw a request: its answer is still shown.
    void reset();
    /// An empty `fromVersion` asks for all notes up to `toVersion`.
    void retrieveChangelog(QString const& upid, QString const& fromVersion, QString const& toVersion);

    /// Keeps what `OutsideMarkup::cleaned` leaves of `changelog`.
    void setChangelog(QString const& changelog);
    void setState(qv::cloud::client::ChangelogViewModel::State state);

private:
    QString m_changelog;
    State m_state = IdleState;
};

} // namespace qv::cloud::client
