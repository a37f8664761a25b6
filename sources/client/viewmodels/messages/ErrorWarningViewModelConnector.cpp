#include "client/viewmodels/messages/ErrorWarningViewModelConnector.h"

#include "client/common/LogModel.h"
#include "client/viewmodels/messages/ErrorWarningViewModel.h"

namespace qv::cloud::client {

ErrorWarningViewModelConnector::ErrorWarningViewModelConnector(ErrorWarningViewModel& viewModel, LogModel const& log)
{
    connect(&log, &LogModel::logged, &viewModel, &ErrorWarningViewModel::setLogMessage);
}

} // namespace qv::cloud::client
