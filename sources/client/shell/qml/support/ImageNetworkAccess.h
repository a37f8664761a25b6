#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

#include <cstdint>

namespace qv::cloud::client {

/// Gives the QML engine's loaders replies that end once they reach `largestImage`, or declare more: the artwork comes
/// from addresses that the cloud names, and Qt would otherwise hold a body of any size whole before it decodes it.
/// Such an image fails as a broken one does. While it loads, an image costs at most `largestImage` and what Qt reads
/// ahead (see `BoundedReply`), however busy the loaders' thread is. The factory is called on the loaders' threads; it
/// keeps no state.
class ImageNetworkAccess final : public QQmlNetworkAccessManagerFactory
{
public:
    /// Far above any picture that the scene shows, some hundred kilobytes each.
    static constexpr std::int64_t largestImage = std::int64_t{32} * 1024 * 1024;

    QNetworkAccessManager* create(QObject* parent) override;
};

/// The manager behind `ImageNetworkAccess`, for one thread: its replies are `BoundedReply`s.
class BoundedNetworkAccessManager final : public QNetworkAccessManager
{
    Q_OBJECT

public:
    BoundedNetworkAccessManager(std::int64_t limit, QObject* parent);

protected:
    QNetworkReply* createRequest(Operation operation, QNetworkRequest const& request, QIODevice* outgoingData) override;

private:
    std::int64_t const m_limit;
};

} // namespace qv::cloud::client
