/*
 * Passes each message to Qt's logging at the matching level, converted from UTF-8 and, through
 * `noquote`, without added quotation marks or escapes.
 */
#include "client/productstate/scans/PALLoggerQT.h"

#include <QDebug>

namespace qv::cloud::client {

void PALLoggerQT::logDebug(std::string const& message)
{
    qDebug().noquote() << QString::fromStdString(message);
}

void PALLoggerQT::logInfo(std::string const& message)
{
    qInfo().noquote() << QString::fromStdString(message);
}

void PALLoggerQT::logWarning(std::string const& message)
{
    qWarning().noquote() << QString::fromStdString(message);
}

} // namespace qv::cloud::client
