#include "client/shell/qml/support/ImageNetworkAccess.h"
#include "client/shell/qml/support/BoundedReply.h"
#include "client/shell/qml/support/PictureSize.h"
#include "standins/common/LoopbackServer.h"
#include "tests/support/Wait.h"
#include "tests/support/flood/FloodingServer.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

/// A picture to serve, and the size that its header declares.
struct Picture
{
    std::string name;
    QByteArray bytes;
    QSize declared{};
};

/// Serves each picture under its name.
class PictureServer
{
public:
    explicit PictureServer(std::vector<Picture> const& pictures)
    {
        for (auto const& picture : pictures) {
            m_pictures.emplace(picture.name, picture.bytes);
        }
        m_server.routes().Get("/(.+)", [this](httplib::Request const& request, httplib::Response& response) {
            auto const& picture = m_pictures.at(request.matches[1]);
            response.set_content(picture.constData(), picture.size(), "application/octet-stream");
        });
        m_server.start();
    }

    [[nodiscard]] std::string url(std::string const& name) const
    {
        return "http://" + std::string{standins::LoopbackServer::host} + ":" + std::to_string(m_server.port()) + "/"
               + name;
    }

private:
    std::map<std::string, QByteArray> m_pictures;
    standins::LoopbackServer m_server;
};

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

QImage grey(QSize size)
{
    QImage image{size, QImage::Format_Grayscale8};
    image.fill(0);
    return image;
}

QByteArray encoded(QImage const& image, QByteArray const& format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer{&bytes};
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer{&buffer, format};
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

/// A PNG whose header declares `declared`, over the pixels of a 1 × 1 one.
QByteArray pngDeclaring(QSize declared)
{
    // After the signature comes the header chunk: its length, its type, its data, which opens with width and
    // height, and the CRC of type and data.
    constexpr int typeOffset = 12;
    constexpr int dataOffset = 16;
    constexpr int dataSize = 13;
    constexpr int typeSize = 4;
    auto png = encoded(grey({1, 1}), "PNG");
    qToBigEndian<quint32>(declared.width(), png.data() + dataOffset);
    qToBigEndian<quint32>(declared.height(), png.data() + dataOffset + sizeof(quint32));
    auto const crc = ::crc32(0, reinterpret_cast<Bytef const*>(png.constData() + typeOffset), typeSize + dataSize);
    qToBigEndian<quint32>(crc, png.data() + dataOffset + dataSize);
    return png;
}

/// A progressive JPEG whose frame declares `declared`, over the pixels of an 8 × 8 one.
QByteArray jpegDeclaring(QSize declared)
{
    // The progressive frame's header: its marker, its length, the precision of its samples, its height and width.
    constexpr int heightOffset = 5;
    constexpr int widthOffset = 7;
    auto jpeg = encoded(grey({8, 8}), "JPEG", true);
    auto const frame = jpeg.indexOf("\xff\xc2");
    EXPECT_GE(frame, 0);
    qToBigEndian<quint16>(declared.height(), jpeg.data() + frame + heightOffset);
    qToBigEndian<quint16>(declared.width(), jpeg.data() + frame + widthOffset);
    return jpeg;
}

/// A GIF of one black pixel in the corner of a logical screen of `screen`.
QByteArray gifOnScreen(QSize screen)
{
    QByteArray gif{"GIF89a"};
    gif.resize(gif.size() + 2 * sizeof(quint16));
    qToLittleEndian<quint16>(screen.width(), gif.data() + 6);
    qToLittleEndian<quint16>(screen.height(), gif.data() + 8);
    // A colour table of two, black and white, the first as background; then one 1 × 1 image at the corner, coded
    // with the smallest code size, and the end.
    gif.append(QByteArray::fromHex("800000"
                                   "000000ffffff"
                                   "2c0000000001000100"
                                   "00"
                                   "02024401"
                                   "00"
                                   "3b"));
    return gif;
}

/// A bitmap of `size` whose rows run from the top down, as a negative height says.
QByteArray topDownBitmap(QSize size)
{
    constexpr int heightOffset = 22;
    auto bitmap = encoded(grey(size).convertToFormat(QImage::Format_RGB32), "BMP");
    qToLittleEndian<qint32>(-size.height(), bitmap.data() + heightOffset);
    return bitmap;
}

/// An icon file whose directory names one 16 × 16 picture, and which carries `picture` in its place.
QByteArray iconCarrying(QByteArray const& picture)
{
    // Its header says it is an icon file of one entry; the entry gives width, height, colours, a reserved byte,
    // planes and bits per pixel, then where the picture lies.
    constexpr int sizeOffset = 14;
    constexpr int placeOffset = 18;
    constexpr int headerSize = 22;
    auto icon = QByteArray::fromHex("000001000100"
                                    "10100000"
                                    "0100"
                                    "2000");
    icon.resize(headerSize);
    qToLittleEndian<quint32>(picture.size(), icon.data() + sizeOffset);
    qToLittleEndian<quint32>(headerSize, icon.data() + placeOffset);
    return icon + picture;
}

TEST(ImageNetworkAccess, FollowsARedirectWithoutRefusingIt)
{
    auto const png = encoded(grey({320, 180}), "PNG");
    standins::LoopbackServer server;
    server.routes().Get("/moved.png", [](httplib::Request const&, httplib::Response& response) {
        response.set_redirect("/artwork.png");
    });
    server.routes().Get("/artwork.png", [&png](httplib::Request const&, httplib::Response& response) {
        response.set_content(png.toStdString(), "image/png");
    });
    server.start();
    test::CapturedLog const log;

    auto const url = "http://" + std::string{standins::LoopbackServer::host} + ":" + std::to_string(server.port());
    EXPECT_EQ(loadImage(url + "/moved.png"), ImageStatus::Ready);
    EXPECT_EQ(log.text().find("not shown"), std::string::npos) << log.text();
}

TEST(ImageNetworkAccess, ShowsAPictureOnlyIfItDeclaresNoMoreThanTheLimit)
{
    struct Case
    {
        Picture picture;
        bool shown;
    };
    std::vector<Case> const cases{
        // Of a few hundred bytes, and far more than they carry, each.
        {{"small.png", pngDeclaring({30000, 30000}), {30000, 30000}}, false},
        {{"small.jpg", jpegDeclaring({30000, 30000}), {30000, 30000}}, false},
        {{"small.gif", gifOnScreen({16000, 16000}), {16000, 16000}}, false},
        {{"icon.ico", iconCarrying(pngDeclaring({30000, 30000}))}, false},
        {{"huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"/>)", {100000, 100000}},
         false},
        // Whole pictures on either side of the limit.
        {{"wide.png", encoded(grey({4097, 1}), "PNG"), {4097, 1}}, false},
        {{"tall.png", encoded(grey({1, 4097}), "PNG"), {1, 4097}}, false},
        {{"wide.jpg", encoded(grey({4097, 8}), "JPEG", true), {4097, 8}}, false},
        {{"wide.gif", gifOnScreen({4097, 1}), {4097, 1}}, false},
        {{"card.png", encoded(grey({4096, 2}), "PNG"), {4096, 2}}, true},
        {{"card.jpg", encoded(grey({8, 4096}), "JPEG", true), {8, 4096}}, true},
        {{"dot.gif", gifOnScreen({1, 1}), {1, 1}}, true},
        {{"card.gif", gifOnScreen({4096, 1}), {4096, 1}}, true},
        {{"top-down.bmp", topDownBitmap({16, 16}), {16, 16}}, true},
        {{"tall-top-down.bmp", topDownBitmap({1, 4097}), {1, 4097}}, false},
    };
    std::vector<Picture> pictures;
    std::transform(cases.begin(), cases.end(), std::back_inserter(pictures),
                   [](Case const& each) { return each.picture; });
    PictureServer const server{pictures};

    for (auto const& [picture, shown] : cases) {
        SCOPED_TRACE(picture.name);
        EXPECT_EQ(declaredPictureSize(picture.bytes), picture.declared);
        test::CapturedLog const log;
        EXPECT_EQ(loadImage(server.url(picture.name)), shown ? ImageStatus::Ready : ImageStatus::Error);
        auto const refusal =
            '"' + server.url(picture.name) + "\" "
            + (picture.declared.isValid() ? "declares " + std::to_string(picture.declared.width()) + " × "
                                                + std::to_string(picture.declared.height()) + " pixels"
                                          : std::string{"has a size that its header does not tell"});
        EXPECT_EQ(log.text().find(refusal) != std::string::npos, !shown) << log.text();
    }
}

TEST(ImageNetworkAccess, RefusesAVectorPictureWhoseEntitiesExpand)
{
    // Each entity holds ten of the one before: the last would be 10^8 characters long.
    QByteArray svg{R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY e0 "laughter">)"};
    constexpr int levels = 8;
    for (int level = 1; level <= levels; ++level) {
        svg += QStringLiteral("<!ENTITY e%1 \"%2\">")
                   .arg(level)
                   .arg(QStringLiteral("&e%1;").arg(level - 1).repeated(10))
                   .toUtf8();
    }
    svg += R"(]><svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><text>&e8;</text></svg>)";
    PictureServer const server{{Picture{"laughs.svg", svg}}};

    EXPECT_EQ(loadImage(server.url("laughs.svg")), ImageStatus::Error);
}

} // namespace

} // namespace qv::cloud::client
