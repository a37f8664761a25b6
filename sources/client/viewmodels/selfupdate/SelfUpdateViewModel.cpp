#include "client/viewmodels/selfupdate/SelfUpdateViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void SelfUpdateViewModel::setUpToDate(bool upToDate)
{
    setAndNotify(this, m_upToDate, upToDate, &SelfUpdateViewModel::upToDateChanged);
}

void SelfUpdateViewModel::setTitle(QString const& title)
{
    setAndNotify(this, m_title, title, &SelfUpdateViewModel::titleChanged);
}

void SelfUpdateViewModel::setMessage(QString const& message)
{
    setAndNotify(this, m_message, message, &SelfUpdateViewModel::messageChanged);
}

void SelfUpdateViewModel::setProgress(float progress)
{
    setAndNotify(this, m_progress, progress, &SelfUpdateViewModel::progressChanged);
}

void SelfUpdateViewModel::setError(QString const& error)
{
    setAndNotify(this, m_error, error, &SelfUpdateViewModel::errorChanged);
}

void SelfUpdateViewModel::retry()
{
    Q_EMIT retryRequested();
}

} // namespace qv::cloud::client

#include "moc_SelfUpdateViewModel.cpp"
