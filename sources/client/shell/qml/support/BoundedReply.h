#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QSize>

#include <cstdint>
#include <memory>

namespace qv::cloud::client {

/// What a `BoundedReply` hands over at most.
struct ReplyLimits
{
    /// The body holds less.
    std::int64_t bytes;
    /// The picture that the body holds declares no more pixels across, nor down.
    QSize pictureSize;
};

/// Stands between a reader and Qt's reply, and holds a body of less than `limits.bytes` for the reader, who gets it
/// once it is whole, and only if the picture in it declares no more than `limits.pictureSize`: it ends as an
/// operation cancelled once the body reaches its limit or declares as much, or once its picture proves larger or its
/// size cannot be read. A redirect hands over no body. The body of a reply that Qt reports failed holds the server's
/// error, not a picture, and is handed over unchecked; readers decode none. It takes the body from Qt's reply piece by
/// piece as it arrives, so that Qt never holds much of it, however late this reply's thread runs: Qt's reply asks its
/// network thread for more only once it has been read. Lives on the thread of Qt's reply.
class BoundedReply final : public QNetworkReply
{
    Q_OBJECT

public:
    /// What Qt's reply may hold unread. By the time it has stopped asking, Qt's network thread may have taken about
    /// as much again from the socket, for a chunked body, and holds it while it waits: so a body costs the limit and
    /// at most twice this, besides what the kernel's socket buffers hold.
    static constexpr qint64 networkBuffer = 1024 * 1024;

    /// Takes `reply` over as its only owner. `reply` must not stay a Qt child of `parent` or below it: a manager
    /// deletes every reply among its descendants as it ends, and would delete that one a second time.
    BoundedReply(QNetworkReply* reply, ReplyLimits limits, QObject* parent);
    ~BoundedReply() override;

    void abort() override;
    void close() override;
    [[nodiscard]] qint64 bytesAvailable() const override;
    void ignoreSslErrors() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    void sslConfigurationImplementation(QSslConfiguration& configuration) const override;
    void setSslConfigurationImplementation(QSslConfiguration const& configuration) override;
    void ignoreSslErrorsImplementation(QList<QSslError> const& errors) override;

private:
    void takeMetaData();
    void takeBody();
    void takeError(NetworkError code);
    void finish();
    [[nodiscard]] bool redirects() const;
    [[nodiscard]] bool holdsAPictureToShow();
    void endAsTooLarge();

    std::unique_ptr<QNetworkReply> const m_reply;
    ReplyLimits const m_limits;
    QByteArray m_body;
    /// How far the reader has read into `m_body`.
    qint64 m_read = 0;
    std::int64_t m_received = 0;
};

} // namespace qv::cloud::client
