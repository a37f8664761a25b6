#include "client/shell/qml/support/ImageNetworkAccess.h"

namespace qv::cloud::client {

QNetworkAccessManager* ImageNetworkAccess::create(QObject* parent)
{
    return new BoundedNetworkAccessManager({.bytes = largestImage, .pictureSize = largestPicture}, parent);
}

BoundedNetworkAccessManager::BoundedNetworkAccessManager(ReplyLimits limits, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_limits(limits)
{
}

QNetworkReply* BoundedNetworkAccessManager::createRequest(Operation operation, QNetworkRequest const& request,
                                                          QIODevice* outgoingData)
{
    return new BoundedReply(QNetworkAccessManager::createRequest(operation, request, outgoingData), m_limits, this);
}

} // namespace qv::cloud::client
