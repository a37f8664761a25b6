#include "client/shell/qml/support/ImageNetworkAccess.h"

#include "client/shell/qml/support/BoundedReply.h"

namespace qv::cloud::client {

QNetworkAccessManager* ImageNetworkAccess::create(QObject* parent)
{
    return new BoundedNetworkAccessManager(largestImage, parent);
}

BoundedNetworkAccessManager::BoundedNetworkAccessManager(std::int64_t limit, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_limit(limit)
{
}

QNetworkReply* BoundedNetworkAccessManager::createRequest(Operation operation, QNetworkRequest const& request,
                                                          QIODevice* outgoingData)
{
    return new BoundedReply(QNetworkAccessManager::createRequest(operation, request, outgoingData), m_limit, this);
}

} // namespace qv::cloud::client
