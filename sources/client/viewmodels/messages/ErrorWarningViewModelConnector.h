#pragma once

#include <QObject>

namespace qv::cloud::client {

class ErrorWarningViewModel;
class LogModel;

/// Brings every message of the services to the window's banner.
class ErrorWarningViewModelConnector final : public QObject
{
public:
    ErrorWarningViewModelConnector(ErrorWarningViewModel& viewModel, LogModel const& log);
};

} // namespace qv::cloud::client
