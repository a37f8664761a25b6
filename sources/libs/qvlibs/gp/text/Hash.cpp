/*
 * Computes a digest with the OpenSSL algorithm chosen by type and spells it in hexadecimal; an
 * unknown type or a failed computation gives an empty text.
 */
#include "libs/qvlibs/gp/text/Hash.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>

namespace QV::GP::HASH {
namespace {

EVP_MD const* toAlgorithm(eHashType type)
{
    switch (type) {
    case eHashMD5:
        return EVP_md5();
    case eHashSHA1:
        return EVP_sha1();
    case eHashSHA256:
        return EVP_sha256();
    }
    return nullptr;
}

} // namespace

std::string getHash(std::string_view data, eHashType type)
{
    auto const* const algorithm = toAlgorithm(type);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (algorithm == nullptr || EVP_Digest(data.data(), data.size(), digest.data(), &length, algorithm, nullptr) != 1) {
        return {};
    }
    // Two digits per byte keep leading zeros: 0x0A becomes "0a", and a SHA-256 digest has 64
    // digits.
    return fmt::format("{:02x}", fmt::join(digest.data(), digest.data() + length, ""));
}

} // namespace QV::GP::HASH
