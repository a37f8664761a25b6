#include "client/shell/qml/support/ImageNetworkAccess.h"
#include "client/shell/qml/support/BoundedReply.h"
#include "standins/common/LoopbackServer.h"
#include "tests/support/flood/FloodingServer.h"
#include "tests/support/qt/Events.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>

#include <memory>
#include <string>

namespace qv::cloud::client {

namespace {

using test::Flood;
using test::FloodingServer;

/// As `Image.status` gives them.
enum class ImageStatus
{
    Null,
    Ready,
    Loading,
    Error,
};

/// Loads an `Image` from `url` in an engine that uses `ImageNetworkAccess`, as the scene's does.
ImageStatus loadImage(std::string const& url)
{
    ImageNetworkAccess access;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&access);
    QQmlComponent component{&engine};
    component.setData(QByteArray{"import QtQuick 2.15\nImage { source: \""} + url.c_str() + "\" }", QUrl{});
    std::unique_ptr<QObject> const image{component.create()};
    EXPECT_TRUE(image) << component.errorString().toStdString();
    if (!image) {
        return ImageStatus::Null;
    }
    auto const status = [&] { return static_cast<ImageStatus>(image->property("status").toInt()); };
    EXPECT_TRUE(test::processEventsUntil([&] { return status() != ImageStatus::Loading; }));
    return status();
}

TEST(ImageNetworkAccess, EndsAnImageThatReachesItsLimitAsABrokenOne)
{
    for (auto const flood : {Flood::DeclaresEightGibibytes, Flood::NeverEnds}) {
        SCOPED_TRACE(flood == Flood::NeverEnds ? "never ends" : "declares 8 GiB");
        FloodingServer server{flood, 200};

        EXPECT_EQ(loadImage(server.url() + "artwork.png"), ImageStatus::Error);
        // However late the loader's thread runs, the reply holds less than the limit, Qt twice its read buffer at
        // most, and the sockets what is in transit.
        EXPECT_LT(server.sentWhenDone(),
                  ImageNetworkAccess::largestImage + 2 * BoundedReply::networkBuffer + FloodingServer::bytesInTransit);
    }
}

TEST(ImageNetworkAccess, LoadsARealPicture)
{
    // The large one comes in many pieces, more than Qt reads ahead of the reply.
    for (auto const side : {16, 1024}) {
        SCOPED_TRACE(side);
        QImage picture{side, side, QImage::Format_RGB32};
        QRandomGenerator noise{7};
        for (int y = 0; y < side; ++y) {
            auto* const line = reinterpret_cast<quint32*>(picture.scanLine(y));
            noise.fillRange(line, side);
        }
        QByteArray png;
        QBuffer buffer{&png};
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
        ASSERT_EQ(side > 16, png.size() > 2 * BoundedReply::networkBuffer);
        standins::LoopbackServer server;
        server.routes().Get("/artwork.png", [&png](httplib::Request const&, httplib::Response& response) {
            response.set_content(png.toStdString(), "image/png");
        });
        server.start();

        auto const url = "http://" + std::string{standins::LoopbackServer::host} + ":" + std::to_string(server.port());
        EXPECT_EQ(loadImage(url + "/artwork.png"), ImageStatus::Ready);
    }
}

} // namespace

} // namespace qv::cloud::client
