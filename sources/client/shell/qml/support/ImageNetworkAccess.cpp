#include "client/shell/qml/support/ImageNetworkAccess.h"

#include "client/common/OutsideAddress.h"

#include <QLoggingCategory>

namespace qv::cloud::client {

namespace {

Q_LOGGING_CATEGORY(lcSceneImages, "scene.images")

} // namespace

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
    // The scene's loaders follow a redirect by asking here again, for whatever address it names: a local file, a
    // device or inline data would be read as the picture, however the first address was judged.
    if (!pictureAddress(request.url().toString(QUrl::FullyEncoded))) {
        qCWarning(lcSceneImages).nospace()
            << "The image at " << request.url().toDisplayString() << " is not on the network; it is not shown";
        QNetworkRequest refused{request};
        refused.setUrl({});
        return new BoundedReply(QNetworkAccessManager::createRequest(operation, refused, outgoingData), m_limits, this);
    }
    return new BoundedReply(QNetworkAccessManager::createRequest(operation, request, outgoingData), m_limits, this);
}

} // namespace qv::cloud::client
