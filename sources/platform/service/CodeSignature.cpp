#include "platform/service/CodeSignature.h"

#include "platform/PreferenceDomain.h"
#include "platform/files/Files.h"

#include <boost/algorithm/hex.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <iterator>

namespace qv::platform {

std::optional<std::string> executableDigest(int process)
{
    auto const image = readFile("/proc/" + std::to_string(process) + "/exe");
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    if (!image || EVP_Digest(image->data(), image->size(), digest.data(), nullptr, EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    std::string text;
    boost::algorithm::hex_lower(digest, std::back_inserter(text));
    return text;
}

bool isBlessedClient(Service const& service, Peer const& peer)
{
    auto const job = PreferenceDomain::inFile(service.jobFile()).values();
    auto const digest = findProperty<std::string>(job, blessedClientKey::digest);
    return digest && findProperty<std::int64_t>(job, blessedClientKey::user) == peer.user
           && executableDigest(peer.process) == digest;
}

} // namespace qv::platform
