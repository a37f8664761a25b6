#include "client/common/LogModel.h"

namespace qv::cloud::client {

void LogModel::log(LogMessage const& message)
{
    Q_EMIT logged(message);
}

} // namespace qv::cloud::client

#include "moc_LogModel.cpp"
