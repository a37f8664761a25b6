/*
 * Holds the shown notes and their state, and passes requests on as a signal. Asking does not
 * change the state here; the receiver does that through `setState`.
 */
#include "client/viewmodels/changelog/ChangelogViewModel.h"

#include "client/common/Notify.h"
#include "client/common/OutsideMarkup.h"

namespace qv::cloud::client {

void ChangelogViewModel::reset()
{
    setChangelog({});
    setState(IdleState);
}

void ChangelogViewModel::retrieveChangelog(QString const& upid, QString const& fromVersion, QString const& toVersion)
{
    Q_EMIT changelogRetrievalStarted(upid, fromVersion, toVersion);
}

void ChangelogViewModel::setChangelog(QString const& changelog)
{
    // Cleaning happens in the setter, so every caller gets it, and the change signal is tied to
    // the cleaned text rather than to the raw one.
    setAndNotify(this, m_changelog, OutsideMarkup::cleaned(changelog), &ChangelogViewModel::changelogChanged);
}

void ChangelogViewModel::setState(State state)
{
    setAndNotify(this, m_state, state, &ChangelogViewModel::stateChanged);
}

} // namespace qv::cloud::client

#include "moc_ChangelogViewModel.cpp"
