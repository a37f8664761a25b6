/*
 * Swaps the stored problem as one unit under the mutex, then signals just those fields that differ
 * from the previous one. The signals go out after the lock is released, so a slot may call the
 * getters, which take the same non-recursive mutex, without a deadlock.
 */
#include "client/viewmodels/startup/StartupErrorViewModel.h"

#include <utility>

namespace qv::cloud::client {

void StartupErrorViewModel::requestRetryInstallHelperTool()
{
    Q_EMIT retryInstallHelperTool();
}

void StartupErrorViewModel::setError(ErrorType type, QString const& title, QString const& message)
{
    auto const before = exchangeProblem({type, title, message});
    if (type != before.type) {
        Q_EMIT errorTypeChanged(type);
    }
    if (title != before.title) {
        Q_EMIT titleChanged(title);
    }
    if (message != before.message) {
        Q_EMIT messageChanged(message);
    }
}

StartupErrorViewModel::Problem StartupErrorViewModel::problem() const
{
    std::scoped_lock const lock{m_mutex};
    return m_problem;
}

StartupErrorViewModel::Problem StartupErrorViewModel::exchangeProblem(Problem problem)
{
    std::scoped_lock const lock{m_mutex};
    return std::exchange(m_problem, std::move(problem));
}

} // namespace qv::cloud::client

#include "moc_StartupErrorViewModel.cpp"
