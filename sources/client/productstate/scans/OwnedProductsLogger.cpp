/*
 * Passes each message to Qt's logging at the matching level under one category, so these lines can
 * be filtered apart from the rest. `noquote` keeps Qt from putting the text in quotation marks and
 * escaping it.
 */
#include "client/productstate/scans/OwnedProductsLogger.h"

#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

void OwnedProductsLogger::logDebug(std::string const& message)
{
    qCDebug(lcOwnedProductsRetrieval).noquote() << QString::fromStdString(message);
}

void OwnedProductsLogger::logInfo(std::string const& message)
{
    qCInfo(lcOwnedProductsRetrieval).noquote() << QString::fromStdString(message);
}

void OwnedProductsLogger::logWarning(std::string const& message)
{
    qCWarning(lcOwnedProductsRetrieval).noquote() << QString::fromStdString(message);
}

void OwnedProductsLogger::logError(std::string const& message)
{
    qCCritical(lcOwnedProductsRetrieval).noquote() << QString::fromStdString(message);
}

} // namespace qv::cloud::client
