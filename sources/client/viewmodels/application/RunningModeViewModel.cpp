/*
 * Asks the system once, at construction, which is why the property can be constant.
 */
#include "client/viewmodels/application/RunningModeViewModel.h"

#include "client/common/SystemQueries.h"

#include <QDebug>

namespace qv::cloud::client {

RunningModeViewModel::RunningModeViewModel()
{
    auto const result = client::isRunningInRosettaMode();
    // Zero and negative results both count as "no"; the log keeps the raw number to tell them
    // apart.
    m_isRunningInRosettaMode = result > 0;
    qWarning().nospace() << "Result: " << result << ", Is running in rosetta: " << m_isRunningInRosettaMode;
}

} // namespace qv::cloud::client

#include "moc_RunningModeViewModel.cpp"
