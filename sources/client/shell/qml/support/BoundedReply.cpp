/*
 * Gathers the body of Qt's reply in `m_body` and hands it to the reader in one go at the end. Qt's
 * signals drive it: headers go through `takeMetaData`, arrivals through `takeBody`, and the end
 * through `finish`, which drains what is left, checks the picture and only then marks this reply
 * finished. Until then `bytesAvailable` and `readData` offer nothing. A breach of a limit goes
 * through `abort`, which runs `finish` again with an error set; so code that may have aborted has
 * to return, or look at `isFinished`, before it goes on.
 */
#include "client/shell/qml/support/BoundedReply.h"

#include "client/shell/qml/support/PictureSize.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSslConfiguration>
#include <QSslError>

#include <algorithm>

#include <array>

namespace qv::cloud::client {

namespace {

Q_LOGGING_CATEGORY(lcSceneImages, "scene.images")

/// What Qt's reply tells of the transfer besides its headers.
constexpr std::array replyAttributes{
    QNetworkRequest::HttpStatusCodeAttribute,        QNetworkRequest::HttpReasonPhraseAttribute,
    QNetworkRequest::RedirectionTargetAttribute,     QNetworkRequest::ConnectionEncryptedAttribute,
    QNetworkRequest::SourceIsFromCacheAttribute,     QNetworkRequest::HttpPipeliningWasUsedAttribute,
    QNetworkRequest::SpdyWasUsedAttribute,           QNetworkRequest::Http2WasUsedAttribute,
    QNetworkRequest::OriginalContentLengthAttribute,
};

} // namespace

BoundedReply::BoundedReply(QNetworkReply* reply, ReplyLimits limits, QObject* parent)
    : QNetworkReply(parent)
    , m_reply(reply)
    , m_limits(limits)
{
    reply->setParent(nullptr);
    // Without this Qt's buffer has no limit, and would fill for as long as this thread is busy.
    reply->setReadBufferSize(networkBuffer);
    setOperation(reply->operation());
    setRequest(reply->request());
    setUrl(reply->url());
    // The body is held here already; a second buffer in the device would only copy it again.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::takeMetaData);
    // Every arrival is taken at once, though handed over only when whole: Qt reads on only when its reply has been
    // read.
    connect(reply, &QNetworkReply::readyRead, this, &BoundedReply::takeBody);
    connect(reply, &QNetworkReply::errorOccurred, this, &BoundedReply::takeError);
    connect(reply, &QNetworkReply::finished, this, &BoundedReply::finish);
    connect(reply, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
    connect(reply, &QNetworkReply::uploadProgress, this, &QNetworkReply::uploadProgress);
    connect(reply, &QNetworkReply::encrypted, this, &QNetworkReply::encrypted);
    connect(reply, &QNetworkReply::sslErrors, this, &QNetworkReply::sslErrors);
    connect(reply, &QNetworkReply::preSharedKeyAuthenticationRequired, this,
            &QNetworkReply::preSharedKeyAuthenticationRequired);
    connect(reply, &QNetworkReply::redirected, this, [this](QUrl const& target) {
        setUrl(m_reply->url());
        Q_EMIT redirected(target);
    });
    // Runs the other way from the connections above: under the user-verified redirect policy Qt's
    // reply waits for its reader to allow each redirect.
    connect(this, &QNetworkReply::redirectAllowed, reply, &QNetworkReply::redirectAllowed);
}

BoundedReply::~BoundedReply()
{
    // Qt's reply is deleted once this object's own part has ended, and must not call into it meanwhile.
    disconnect(m_reply.get(), nullptr, this, nullptr);
}

void BoundedReply::abort()
{
    if (isFinished()) {
        return;
    }
    // Qt's `abort` emits its error and its end at once; still connected, they would report both
    // here before the body is dropped.
    disconnect(m_reply.get(), nullptr, this, nullptr);
    m_reply->abort();
    m_body.clear();
    m_read = 0;
    takeError(OperationCanceledError);
    finish();
}

void BoundedReply::close()
{
    m_reply->close();
    QNetworkReply::close();
}

qint64 BoundedReply::bytesAvailable() const
{
    return isFinished() ? QNetworkReply::bytesAvailable() + m_body.size() - m_read : 0;
}

// Meant for a listener of `sslErrors`, which the constructor passes on: Qt heeds the call only
// while that signal is being delivered.
void BoundedReply::ignoreSslErrors()
{
    m_reply->ignoreSslErrors();
}

// Returns 0 while the body is still arriving, which means "nothing yet", and -1 once it is used
// up. Of 10 bytes with 4 read, a request for 8 yields the last 6, frees the body, and the next
// call gives -1.
qint64 BoundedReply::readData(char* data, qint64 maxSize)
{
    if (!isFinished()) {
        return 0;
    }
    auto const count = std::min(maxSize, m_body.size() - m_read);
    if (count == 0) {
        return -1;
    }
    std::copy_n(m_body.constData() + m_read, count, data);
    m_read += count;
    if (m_read == m_body.size()) {
        m_body.clear();
        m_read = 0;
    }
    return count;
}

void BoundedReply::sslConfigurationImplementation(QSslConfiguration& configuration) const
{
    configuration = m_reply->sslConfiguration();
}

void BoundedReply::setSslConfigurationImplementation(QSslConfiguration const& configuration)
{
    m_reply->setSslConfiguration(configuration);
}

void BoundedReply::ignoreSslErrorsImplementation(QList<QSslError> const& errors)
{
    m_reply->ignoreSslErrors(errors);
}

void BoundedReply::takeMetaData()
{
    setUrl(m_reply->url());
    for (auto const& [name, value] : m_reply->rawHeaderPairs()) {
        setRawHeader(name, value);
    }
    for (auto const attribute : replyAttributes) {
        setAttribute(attribute, m_reply->attribute(attribute));
    }
    bool known = false;
    // Reads the headers copied just above, so the copying must come first. A missing length leaves
    // `known` false, and `takeBody` then enforces the limit alone.
    auto const declared = header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && declared >= m_limits.bytes) {
        endAsTooLarge();
        return;
    }
    Q_EMIT metaDataChanged();
}

void BoundedReply::takeBody()
{
    auto const waiting = m_reply->bytesAvailable();
    if (isFinished() || waiting <= 0) {
        return;
    }
    // Checked before reading, so `m_body` stays below the limit. With 32 MiB, a body of 33,554,431
    // bytes passes and one of 33,554,432 ends here.
    if (m_received + waiting >= m_limits.bytes) {
        endAsTooLarge();
        return;
    }
    m_body.append(m_reply->readAll());
    m_received += waiting;
}

void BoundedReply::takeError(NetworkError code)
{
    // A cancelling `abort` may come after Qt's reply has ended well, when that reply has no error
    // text to lend.
    setError(code, code == OperationCanceledError ? QCoreApplication::translate("QNetworkReply", "Operation canceled")
                                                  : m_reply->errorString());
    Q_EMIT errorOccurred(code);
    // Readers written for older Qt still listen to this one, and Qt's own replies emit both.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    Q_EMIT error(code);
    QT_WARNING_POP
}

void BoundedReply::finish()
{
    if (isFinished()) {
        return;
    }
    // Bytes may still wait in Qt's reply; taking them can reach the limit, in which case the
    // nested `finish` has already sent the closing signals.
    takeBody();
    if (isFinished()) {
        return;
    }
    if (redirects()) {
        // Its reader follows it and reads a picture only at its end; a reader that gives up following would decode
        // this body, so it gets none.
        m_body.clear();
    } else if (error() == NoError && !holdsAPictureToShow()) {
        // `holdsAPictureToShow` has aborted, and the nested `finish`, which skips the check
        // because an error is set, has ended the reply.
        return;
    }
    // Comes before the signals, since a slot on `readyRead` that reads at once would otherwise get
    // nothing.
    setFinished(true);
    if (!m_body.isEmpty()) {
        Q_EMIT readyRead();
    }
    Q_EMIT readChannelFinished();
    Q_EMIT finished();
}

// Relies on `takeMetaData` having copied the attribute from Qt's reply.
bool BoundedReply::redirects() const
{
    return attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

// Needs the whole body, and aborts the reply itself when it returns false. With a limit of 4096 ×
// 4096, a picture of just that size is shown, while 4097 × 10 is refused.
bool BoundedReply::holdsAPictureToShow()
{
    auto const declared = declaredPictureSize(m_body);
    if (!declared.isValid()) {
        qCWarning(lcSceneImages).nospace() << "The image at " << url().toDisplayString()
                                           << " has a size that its header does not tell; it is not shown";
    } else if (declared.width() > m_limits.pictureSize.width() || declared.height() > m_limits.pictureSize.height()) {
        qCWarning(lcSceneImages).nospace()
            << "The image at " << url().toDisplayString() << " declares " << declared.width() << " × "
            << declared.height() << " pixels, more than the " << m_limits.pictureSize.width() << " × "
            << m_limits.pictureSize.height() << " that an image may have; it is not shown";
    } else {
        return true;
    }
    abort();
    return false;
}

void BoundedReply::endAsTooLarge()
{
    qCWarning(lcSceneImages).nospace() << "The image at " << url().toDisplayString() << " reaches "
                                       << m_limits.bytes / (1024 * 1024)
                                       << " MiB, more than an image may hold; it is not shown";
    abort();
}

} // namespace qv::cloud::client
