#include "client/shell/qml/support/ImageNetworkAccess.h"
#include "client/shell/qml/support/BoundedReply.h"
#include "standins/common/LoopbackServer.h"
#include "tests/support/Wait.h"
#include "tests/support/flood/FloodingServer.h"
#include "tests/support/qt/Events.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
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

/// An `Image` as the scene's artwork has it.
std::unique_ptr<QObject> makeImage(QQmlEngine& engine, std::string const& url)
{
    QQmlComponent component{&engine};
    component.setData(QByteArray{"import QtQuick 2.15\nImage { asynchronous: true; source: \""} + url.c_str() + "\" }",
                      QUrl{});
    std::unique_ptr<QObject> image{component.create()};
    EXPECT_TRUE(image) << component.errorString().toStdString();
    return image;
}

/// Loads an `Image` from `url` in an engine that uses `ImageNetworkAccess`, as the scene's does.
ImageStatus loadImage(std::string const& url)
{
    ImageNetworkAccess access;
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&access);
    auto const image = makeImage(engine, url);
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

/// Answers every request with the first bytes of a picture and holds the rest back until it ends.
class WithholdingServer
{
public:
    WithholdingServer()
    {
        m_server.routes().Get(".*", [this](httplib::Request const&, httplib::Response& response) {
            ++m_requests;
            response.set_content_provider(declaredLength, "image/png",
                                          [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              if (offset == 0) {
                                                  return sink.write(start.data(), start.size());
                                              }
                                              std::unique_lock lock{m_mutex};
                                              m_released.wait_for(lock, test::deadline, [this] { return m_ending; });
                                              return false;
                                          });
        });
        m_server.start();
    }

    ~WithholdingServer()
    {
        {
            std::scoped_lock const lock{m_mutex};
            m_ending = true;
        }
        m_released.notify_all();
    }

    WithholdingServer(WithholdingServer const&) = delete;
    WithholdingServer& operator=(WithholdingServer const&) = delete;

    [[nodiscard]] QUrl url() const
    {
        return QUrl{
            QStringLiteral("http://%1:%2/artwork.png").arg(standins::LoopbackServer::host).arg(m_server.port())};
    }
    [[nodiscard]] int requests() const { return m_requests; }

private:
    static constexpr std::size_t declaredLength = 64 * 1024;
    static constexpr std::string_view start{"\x89PNG\r\n\x1a\n"};

    std::atomic<int> m_requests = 0;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_ending = false;
    // Last, so that its handlers are let go before it waits for them.
    standins::LoopbackServer m_server;
};

TEST(ImageNetworkAccess, EndsWithPicturesStillLoading)
{
    WithholdingServer const server;
    ImageNetworkAccess access;
    {
        SCOPED_TRACE("the manager");
        std::unique_ptr<QNetworkAccessManager> manager{access.create(nullptr)};
        std::array<QPointer<QNetworkReply>, 2> const replies{manager->get(QNetworkRequest{server.url()}),
                                                             manager->get(QNetworkRequest{server.url()})};
        ASSERT_TRUE(test::processEventsUntil([&] { return server.requests() == 2; }));

        manager.reset();
        EXPECT_TRUE(std::none_of(replies.begin(), replies.end(), [](auto const& reply) { return reply; }));
    }
    {
        SCOPED_TRACE("the window's engine");
        auto view = std::make_unique<QQuickView>();
        view->engine()->setNetworkAccessManagerFactory(&access);
        auto* const image =
            qobject_cast<QQuickItem*>(makeImage(*view->engine(), server.url().toString().toStdString()).release());
        ASSERT_TRUE(image);
        image->setParent(view->contentItem());
        image->setParentItem(view->contentItem());
        ASSERT_TRUE(test::processEventsUntil([&] { return server.requests() == 3; }));

        view.reset();
    }
}

} // namespace

} // namespace qv::cloud::client
