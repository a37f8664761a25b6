#include "standins/cloud/api/ProductEndpoints.h"

#include "halvex/api/changelog/proto/changelog.pb.h"
#include "halvex/api/product/proto/product_list.pb.h"
#include "halvex/api/product/proto/resource_all_list.pb.h"
#include "halvex/api/toggles/proto/toggles.pb.h"
#include "standins/cloud/Digests.h"
#include "standins/cloud/api/Messages.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace standins::cloud::endpoints {

namespace {

std::string gzip(std::string text)
{
    constexpr int windowBitsWithGzipHeader = MAX_WBITS + 16;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBitsWithGzipHeader, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY)
        != Z_OK) {
        throw std::runtime_error{"zlib cannot start"};
    }
    std::string packed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(text.data());
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

} // namespace

Reply productInformation(Call const& call)
{
    if (call.request.headers.contains("authorization")) {
        throw Violation{status::badRequest, "a static file takes no token"};
    }

    auto document = call.cloud.catalogue().productInformationXml();
    auto const eTag = '"' + sha256(document) + '"';
    Reply reply{.headers = {{"ETag", eTag}}};
    if (call.request.header("if-none-match") == eTag) {
        reply.status = status::notModified;
        return reply;
    }

    reply.contentType = "application/xml";
    reply.body = std::move(document);
    if (call.request.header("accept-encoding").find("gzip") != std::string::npos) {
        reply.headers["Content-Encoding"] = "gzip";
        reply.body = gzip(std::move(reply.body));
    }
    return reply;
}

Reply resources(Call const& call)
{
    call.requireAppToken();
    auto const& catalogue = call.cloud.catalogue();
    auto const artworkUrl = call.cloud.url() + "/artwork/";

    api::product::resource_all_list::ServerToClient reply;
    for (auto const& product : catalogue.products()) {
        auto& mapping = *reply.mutable_response_body()->add_mappings();
        mapping.set_upid(toString(product.upid));
        for (auto const& resource : catalogue.resources(product.upid, artworkUrl)) {
            auto& entry = *mapping.add_resources();
            entry.set_resource_id(resource.id);
            entry.set_key(resource.key);
            entry.set_md5(resource.md5);
            entry.set_type(resource.type);
            entry.set_value(resource.value);
        }
    }
    return messageReply(std::move(reply));
}

Reply artwork(Call const& call)
{
    auto picture = call.cloud.catalogue().artwork(call.arguments.at(0));
    if (!picture) {
        // No violation: a client may remember the pictures of products that an earlier run had generated.
        throw Refusal{status::notFound, "artwork-not_found", "There is no such picture."};
    }
    return {.contentType = "image/png", .body = std::move(*picture)};
}

Reply ownedProducts(Call const& call)
{
    api::product::ServerToClient reply;
    for (auto const& upid : call.cloud.licences(call.requireAccessToken())) {
        reply.mutable_response_body()->add_products()->set_upid(toString(upid));
    }
    return messageReply(std::move(reply));
}

Reply changelog(Call const& call)
{
    using qv::commons::toVersionNumber;

    call.requireAppToken();
    auto const& upid = call.arguments.at(0);
    auto const html = call.cloud.catalogue().changelog(qv::commons::toUPID(upid), toVersionNumber(call.arguments.at(1)),
                                                       toVersionNumber(call.arguments.at(2)));
    if (!html) {
        throw Refusal{status::notFound, "changelogs-not_found", "There is no such product."};
    }

    api::changelog::ServerToClient reply;
    reply.mutable_response_body()->mutable_changelog()->set_upid(upid);
    reply.mutable_response_body()->mutable_changelog()->set_html(*html);
    return messageReply(std::move(reply));
}

Reply featureToggles(Call const& call)
{
    call.requireAccessToken();
    api::toggles::ServerToClient reply;
    reply.mutable_response_body()->set_upid(call.arguments.at(0));
    for (auto const& [key, value] : call.cloud.featureToggles()) {
        auto& toggle = *reply.mutable_response_body()->add_feature_toggles();
        toggle.set_key(key);
        toggle.set_value(value);
    }
    return messageReply(std::move(reply));
}

} // namespace standins::cloud::endpoints
