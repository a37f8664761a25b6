/*
 * Lists the downloads of an account and describes and delivers single packages. The listing
 * endpoints turn the bearer into licences and those into the set of products that the account may
 * have, then filter the catalogue's artifacts by type. `metalink` describes one artifact by size,
 * hash and address, and `packageFile` names the file that is streamed for it. Unknown downloads
 * and products that are not owned leave as a `Refusal`.
 */
#include "standins/cloud/api/DownloadEndpoints.h"

#include "halvex/api/download/proto/full_product.pb.h"
#include "halvex/api/download/proto/player.pb.h"
#include "halvex/api/download/proto/update.pb.h"
#include "libs/commons/CatalogueConstants.h"
#include "standins/cloud/api/Messages.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace standins::cloud::endpoints {

namespace {

using catalogue::Artifact;
using catalogue::ArtifactType;
using qv::commons::UPID;

// Throws by way of `requireAccessToken` when the bearer is wrong, so callers need no check of
// their own.
std::set<UPID> entitlements(Call const& call)
{
    return call.cloud.catalogue().entitlements(call.cloud.licences(call.requireAccessToken()));
}

// For the client's own identifier the condition ends at its first half, so the bearer is not
// looked at.
void requireEntitlement(Call const& call, UPID const& upid)
{
    // Portavo updates itself before anyone signs in.
    if (upid != qv::commons::s_clientUpid && !entitlements(call).contains(upid)) {
        throw Refusal{status::forbidden, "download-not_entitled", "The account does not own this product."};
    }
}

void describe(api::download::Artifact& message, Artifact const& artifact)
{
    using Message = api::download::Artifact;

    // `Type_Parse` leaves `type` alone when it does not know the name, so the message then says
    // `unknown_type`. The texts of `typeText` therefore have to match the names in the protobuf
    // enum.
    auto type = Message::unknown_type;
    Message::Type_Parse(catalogue::typeText(artifact.type), &type);
    message.set_type(type);
    message.set_update_id(toString(artifact.id));
    message.set_upid(toString(artifact.upid));
    message.set_title(artifact.title);
    message.set_version(catalogue::versionText(artifact.version));
    message.set_platform(Message::mac_platform);
    message.set_release_date(artifact.releaseDate);
    message.set_status(Message::live_status);

    auto& file = *message.add_files();
    file.set_target_file(artifact.fileName);
    file.set_target_dir(Message::File::download_dir);
    file.set_filesize(artifact.fileSize);
    file.set_type(Message::File::installer_type);
    file.set_url(artifact.url);
}

Reply jsonReply(std::vector<Artifact> const& artifacts)
{
    return {.contentType = mediaType::json, .body = catalogue::toDownloadJson(artifacts)};
}

// `Message` is the reply type of the endpoint; the types differ, but each has a response body with
// `artifacts`.
template <class Message>
Reply artifactsOfOneProduct(Call const& call, ArtifactType type)
{
    auto const upid = qv::commons::toUPID(call.arguments.at(0));
    // Comes before the catalogue is asked, so a product that is not owned is refused whether or
    // not it has artifacts.
    requireEntitlement(call, upid);
    auto artifacts = call.cloud.catalogue().artifacts(upid);
    std::erase_if(artifacts, [type](Artifact const& artifact) { return artifact.type != type; });
    // Compares the whole header, so only exactly "application/json" gets JSON, and anything else
    // gets `Message`.
    if (call.request.header("accept") == mediaType::json) {
        return jsonReply(artifacts);
    }

    Message reply;
    for (auto const& artifact : artifacts) {
        describe(*reply.mutable_response_body()->add_artifacts(), artifact);
    }
    return messageReply(std::move(reply));
}

// Starts from what the account may have, so no further check is needed. The entitlements are a
// set, so a product is visited once however many licences lead to it. The reply is JSON whatever
// the request accepts.
Reply artifactsOfAllProducts(Call const& call, std::set<ArtifactType> const& types)
{
    std::vector<Artifact> artifacts;
    for (auto const& upid : entitlements(call)) {
        std::ranges::copy_if(call.cloud.catalogue().artifacts(upid), std::back_inserter(artifacts),
                             [&types](Artifact const& artifact) { return types.contains(artifact.type); });
    }
    return jsonReply(artifacts);
}

// The identifier is the first variable segment of the path. Both endpoints for single downloads
// come through here and so share the 404 for an unknown one.
Artifact requestedArtifact(Call const& call)
{
    auto const artifact = call.cloud.catalogue().artifact(qv::commons::toDownloadID(call.arguments.at(0)));
    if (!artifact) {
        throw Refusal{status::notFound, "download-not_found", "There is no such download."};
    }
    return *artifact;
}

// Size and hash come from the package file itself, so a client can check what it has downloaded
// against them. The XML library copies the strings, so the pointers need to live only for each
// call.
std::string metalinkDocument(std::string const& name, catalogue::PackageFile const& package, std::string const& url)
{
    pugi::xml_document document;
    auto root = document.append_child("metalink");
    root.append_attribute("xmlns") = "urn:ietf:params:xml:ns:metalink";
    auto file = root.append_child("file");
    file.append_attribute("name") = name.c_str();
    file.append_child("size").text() = package.size;
    auto hash = file.append_child("hash");
    hash.append_attribute("type") = "sha-256";
    hash.text() = package.sha256.c_str();
    file.append_child("url").text() = url.c_str();

    std::ostringstream text;
    document.save(text);
    return text.str();
}

} // namespace

Reply fullProducts(Call const& call)
{
    return artifactsOfOneProduct<api::download::full_product::ServerToClient>(call, ArtifactType::FullProduct);
}

Reply updates(Call const& call)
{
    return artifactsOfOneProduct<api::download::update::ServerToClient>(call, ArtifactType::Update);
}

Reply players(Call const& call)
{
    return artifactsOfOneProduct<api::download::player::ServerToClient>(call, ArtifactType::Player);
}

Reply allFullProducts(Call const& call)
{
    // Players are listed along with full products here, while `players` lists those of one product
    // alone.
    return artifactsOfAllProducts(call, {ArtifactType::FullProduct, ArtifactType::Player});
}

Reply allUpdates(Call const& call)
{
    return artifactsOfAllProducts(call, {ArtifactType::Update});
}

Reply metalink(Call const& call)
{
    auto const artifact = requestedArtifact(call);
    // Checked before the package is asked for, so a refused request does not cause one to be
    // built.
    requireEntitlement(call, artifact.upid);
    auto const package = call.cloud.catalogue().packageFile(artifact.id);
    // Carries the same identifier that `packageFile` expects as its path segment.
    auto const url = call.cloud.url() + "/files/" + toString(artifact.id);
    return {.contentType = mediaType::metalink, .body = metalinkDocument(artifact.fileName, package, url)};
}

Reply packageFile(Call const& call)
{
    auto const package = call.cloud.catalogue().packageFile(requestedArtifact(call).id);
    // Sets `file` and leaves `body` empty, so the package is streamed and not loaded into memory
    // here.
    return {.contentType = mediaType::binary, .file = package.path};
}

} // namespace standins::cloud::endpoints
