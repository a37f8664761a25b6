#include "client/shell/qml/support/ImageNetworkAccess.h"

#include <QLoggingCategory>
#include <QNetworkReply>

namespace qv::cloud::client {

namespace {

Q_LOGGING_CATEGORY(lcSceneImages, "scene.images")

/// How far past the limit a reply may read, so that the arrival which shows it reached the limit comes.
constexpr qint64 readAhead = 1024 * 1024;

void abortAsTooLarge(QNetworkReply& reply, std::int64_t limit)
{
    qCWarning(lcSceneImages).nospace() << "The image at " << reply.url().toDisplayString() << " reaches "
                                       << limit / (1024 * 1024) << " MiB, more than an image may hold; it is not shown";
    reply.abort();
}

} // namespace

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
    auto* reply = QNetworkAccessManager::createRequest(operation, request, outgoingData);
    auto const limit = m_limit;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit] {
        bool known = false;
        auto const declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared >= limit) {
            abortAsTooLarge(*reply, limit);
        }
    });
    // The reply holds what has arrived until its reader takes it whole at the end. Left alone, Qt's network thread
    // reads on while the signals that would stop it wait their turn; with this, it stops a little past the limit and
    // waits for the reply to end. Its progress signal is throttled, and may never tell of the last piece: every
    // arrival is.
    reply->setReadBufferSize(limit + readAhead);
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limit] {
        if (reply->bytesAvailable() >= limit && reply->isRunning()) {
            abortAsTooLarge(*reply, limit);
        }
    });
    return reply;
}

} // namespace qv::cloud::client
