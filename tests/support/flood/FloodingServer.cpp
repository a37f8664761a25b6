/*
 * Serves the same piece again and again until the client hangs up or the limit is reached. Both
 * kinds of flood go through `sendPiece`, which counts for all requests together and sets the flag
 * that `sentWhenDone` waits for.
 */
#include "tests/support/flood/FloodingServer.h"

#include "tests/support/Wait.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace qv::test {

namespace {

constexpr std::uint64_t eightGibibytes = 8 * 1024 * FloodingServer::mebibyte;
constexpr std::size_t pieceSize = 64 * 1024;
constexpr auto contentType = "application/x-protobuf";

} // namespace

FloodingServer::FloodingServer(Flood flood, int status)
    : m_piece(pieceSize, 'x')
{
    // Ignores the offset that the library passes, since every piece is alike.
    auto const answer = [this, flood, status](httplib::Request const&, httplib::Response& response) {
        response.status = status;
        if (flood == Flood::DeclaresEightGibibytes) {
            response.set_content_provider(
                eightGibibytes, contentType,
                [this](std::size_t, std::size_t, httplib::DataSink& sink) { return sendPiece(sink); });
        } else {
            response.set_chunked_content_provider(
                contentType, [this](std::size_t, httplib::DataSink& sink) { return sendPiece(sink); });
        }
    };
    m_server.routes().Get(".*", answer);
    m_server.routes().Post(".*", answer);
    m_server.start();
}

std::string FloodingServer::url() const
{
    return "http://" + std::string{standins::LoopbackServer::host} + ":" + std::to_string(port()) + "/";
}

std::uint64_t FloodingServer::sentWhenDone() const
{
    // Does not end the test, so the count so far is still returned.
    EXPECT_TRUE(waitUntil([this] { return m_done.load(); }));
    return m_sent;
}

bool FloodingServer::sendPiece(httplib::DataSink& sink)
{
    // The limit of 1 GiB is 16384 pieces of 64 KiB. A piece whose write fails is not counted.
    if (m_sent >= mostEverSent || !sink.write(m_piece.data(), m_piece.size())) {
        m_done = true;
        return false;
    }
    m_sent += m_piece.size();
    return true;
}

} // namespace qv::test
