#include "standins/cloud/http/Server.h"

#include "standins/cloud/Cloud.h"
#include "standins/cloud/Control.h"
#include "standins/cloud/api/Routes.h"
#include "standins/cloud/http/Transfer.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/filesystem/operations.hpp>
#include <httplib.h>

namespace standins::cloud {

namespace {

/// A client that takes the stand-in for its proxy puts the whole URL where the path belongs.
std::string withoutOrigin(std::string const& path)
{
    constexpr std::string_view scheme = "http://";
    return path.starts_with(scheme) ? path.substr(std::min(path.find('/', scheme.size()), path.size())) : path;
}

Request toRequest(httplib::Request const& httpRequest)
{
    Request request{.method = httpRequest.method, .path = withoutOrigin(httpRequest.path), .body = httpRequest.body};
    if (auto const mark = httpRequest.target.find('?'); mark != std::string::npos) {
        request.query = httpRequest.target.substr(mark + 1);
    }
    for (auto const& [name, value] : httpRequest.headers) {
        auto const addedByLibrary = name.starts_with("REMOTE_") || name.starts_with("LOCAL_");
        if (!addedByLibrary) {
            request.headers[boost::to_lower_copy(name)] = value;
        }
    }
    return request;
}

/// The library cuts the asked-for range out of whatever body it is given, and does not look whether it is there.
void applyRanges(Reply& reply, httplib::Ranges const& ranges)
{
    if (ranges.empty()) {
        return;
    }
    if (reply.status != status::ok) {
        reply.body.clear();
        return;
    }

    auto const size = static_cast<ssize_t>(reply.file.empty() ? reply.body.size() : file_size(reply.file));
    auto const [first, last] = ranges.front();
    if (ranges.size() == 1 && first < size && last < size) {
        reply.status = status::partialContent;
    } else {
        reply = {.status = status::rangeNotSatisfiable,
                 .headers = {{"Content-Range", "bytes */" + std::to_string(size)}}};
    }
}

void send(Reply const& reply, std::shared_ptr<Transfer> const& transfer, httplib::Response& response)
{
    response.status = reply.status;
    response.headers.insert(reply.headers.begin(), reply.headers.end());
    if (transfer->size() == 0) {
        return;
    }
    response.set_content_provider(transfer->size(), reply.contentType.empty() ? mediaType::binary : reply.contentType,
                                  [transfer](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      auto const piece = transfer->next(offset, length);
                                      return piece && sink.write(piece->data(), piece->size());
                                  });
}

} // namespace

Server::Server(Cloud& cloud, std::uint16_t port)
    : m_cloud(cloud)
    , m_front(port, m_http.port(), [this](std::string const& head) { return hostileReplyTo(head); })
{
    httplib::Server::Handler const handler = [this](auto const& request, auto& response) { handle(request, response); };
    m_http.routes().Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);
}

void Server::stop()
{
    m_http.requestStop();
    m_cloud.faults().clear();
    m_front.stop();
    m_http.stop();
}

std::optional<HostileReply> Server::hostileReplyTo(std::string const& head)
{
    auto const path = requestPath(head);
    auto const fault = m_cloud.faults().meetHostile(path);
    if (!fault) {
        return std::nullopt;
    }
    auto const status = fault->status.value_or(status::ok);
    m_cloud.log().record({.method = head.substr(0, head.find(' ')), .path = path}, status);
    if (fault->endlessHeaders) {
        return HostileReply{.kind = HostileReply::Kind::EndlessHeaders, .chunkSize = 0, .status = status};
    }
    return HostileReply{.kind = HostileReply::Kind::OneHugeChunk, .chunkSize = *fault->hugeChunk, .status = status};
}

void Server::handle(httplib::Request const& httpRequest, httplib::Response& response)
{
    auto const request = toRequest(httpRequest);
    auto& faults = m_cloud.faults();
    if (request.path.starts_with(controlPrefix)) {
        auto const reply = answerControlRequest(m_cloud, request);
        send(reply, std::make_shared<Transfer>(reply, faults, Faults::Hit{}), response);
        return;
    }

    auto const hit = faults.meet(request.path);
    auto reply = answerApiRequest(m_cloud, request, hit.fault);
    applyRanges(reply, httpRequest.ranges);
    m_cloud.log().record(request, reply.status);
    if (hit.fault.hold) {
        faults.waitUntilCleared(hit);
    }
    send(reply, std::make_shared<Transfer>(reply, faults, hit), response);
}

} // namespace standins::cloud
