// The bodies of the cloud's replies. Each kind is read as the client reads it: a damaged body or a head that marks an
// error becomes the client's exception, and the download metadata converts or is refused as unreadable.

#include "halvex/api/auth/proto/url_refresh_token.pb.h"
#include "halvex/api/auth/proto/url_token.pb.h"
#include "halvex/api/changelog/proto/changelog.pb.h"
#include "halvex/api/download/proto/full_product.pb.h"
#include "halvex/api/download/proto/player.pb.h"
#include "halvex/api/download/proto/update.pb.h"
#include "halvex/api/product/proto/product_list.pb.h"
#include "halvex/api/product/proto/resource_all_list.pb.h"
#include "halvex/api/toggles/proto/toggles.pb.h"
#include "halvex/api/users/proto/url_root.pb.h"
#include "sdk/Exception.h"
#include "sdk/endpoints/ArtifactConversion.h"
#include "sdk/http/Messages.h"
#include "tests/fuzz/Harness.h"

#include <stdexcept>

using namespace qv::cloud;

namespace {

// Parses the body as one kind of reply and drops the result. Only the client's exception is
// caught, so one of another type leaves the harness and counts as a finding.
template <class Reply>
void read(sdk::Bytes const& body)
{
    try {
        (void)sdk::parseReply<Reply>(body);
    } catch (sdk::Exception const&) {
    }
}

// Goes further than read() for replies whose body lists artifacts: each artifact is converted too.
template <class Reply>
void readArtifacts(sdk::Bytes const& body)
{
    try {
        auto const reply = sdk::parseReply<Reply>(body);
        for (auto const& artifact : reply.response_body().artifacts()) {
            // Caught for each artifact, so that a refused one does not end the loop: if the second
            // of three is unreadable, the third is still converted.
            try {
                auto const metadata = sdk::toProductDownloadMetadata(artifact);
                // A conversion that succeeds may not drop files silently: an artifact with three
                // files has to give metadata with three.
                FUZZ_CHECK(metadata.files.size() == static_cast<std::size_t>(artifact.files_size()));
            } catch (std::invalid_argument const&) {
            }
        }
    } catch (sdk::Exception const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Nothing in the input says which reply it is, so the same unchanged bytes are read as each
    // kind in turn.
    sdk::Bytes const body(data, data + size);
    readArtifacts<api::download::full_product::ServerToClient>(body);
    readArtifacts<api::download::update::ServerToClient>(body);
    readArtifacts<api::download::player::ServerToClient>(body);
    read<api::auth::url_token::ServerToClient>(body);
    read<api::auth::url_refresh_token::ServerToClient>(body);
    read<api::changelog::ServerToClient>(body);
    read<api::product::ServerToClient>(body);
    read<api::product::resource_all_list::ServerToClient>(body);
    read<api::toggles::ServerToClient>(body);
    read<api::users::url_root::ServerToClient>(body);
    return 0;
}
