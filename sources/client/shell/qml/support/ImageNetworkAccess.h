#pragma once

#include "client/shell/qml/support/BoundedReply.h"

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

#include <cstdint>

namespace qv::cloud::client {

/// Gives the QML engine's loaders replies that end once they reach `largestImage`, or declare more, and that hand
/// over no picture whose header declares more than `largestPicture`: the artwork comes from addresses that the cloud
/// names, and Qt would otherwise hold a body of any size whole, and decode a picture at whatever size it declares,
/// before it scales it to its item. Such an image fails as a broken one does. While it loads, an image costs at most
/// `largestImage` and what Qt reads ahead (see `BoundedReply`), however busy the loaders' thread is. Every picture
/// that the scene shows from outside comes this way, and only from an address that `pictureAddress` takes, a redirect's
/// included; any other fails as a broken image. The factory is called on the loaders' threads; it keeps no state.
class ImageNetworkAccess final : public QQmlNetworkAccessManagerFactory
{
public:
    /// Far above any picture that the scene shows, some hundred kilobytes each.
    static constexpr std::int64_t largestImage = std::int64_t{32} * 1024 * 1024;
    /// The largest picture drawn is the detail header, 1760 × 440 for a dense screen; past this a picture would cost
    /// 64 MiB decoded, and 30,000 × 30,000 costs 3.4 GiB.
    static constexpr QSize largestPicture{4096, 4096};

    QNetworkAccessManager* create(QObject* parent) override;
};

/// The manager behind `ImageNetworkAccess`, for one thread: its replies are `BoundedReply`s.
class BoundedNetworkAccessManager final : public QNetworkAccessManager
{
    Q_OBJECT

public:
    BoundedNetworkAccessManager(ReplyLimits limits, QObject* parent);

protected:
    QNetworkReply* createRequest(Operation operation, QNetworkRequest const& request, QIODevice* outgoingData) override;

private:
    ReplyLimits const m_limits;
};

} // namespace qv::cloud::client
