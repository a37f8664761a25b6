/*
 * Wraps OpenSSL's random numbers, SHA-256 and PBKDF2, each of which fills a 32-byte buffer that is
 * returned as 64 hexadecimal digits.
 */
#include "standins/cloud/Digests.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <stdexcept>

namespace standins::cloud {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

/// Few, since every test signs in.
constexpr int passwordIterations = 1000;

// Pads each byte to two digits, so 10 becomes "0a" and the length never varies.
std::string toHex(Digest const& digest)
{
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

void check(int openSslResult)
{
    // Compares with 1 because `RAND_bytes` can also report failure as -1, which a test for zero
    // would miss.
    if (openSslResult != 1) {
        throw std::runtime_error{"OpenSSL has failed"};
    }
}

} // namespace

std::string randomSecret()
{
    Digest bytes{};
    check(RAND_bytes(bytes.data(), bytes.size()));
    return toHex(bytes);
}

std::string sha256(std::string_view data)
{
    Digest digest{};
    check(EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr));
    return toHex(digest);
}

// The same password and salt give the same digest, so a password can be checked by computing it
// again. Changing `passwordIterations` changes every digest.
std::string passwordDigest(std::string_view password, std::string_view salt)
{
    Digest digest{};
    check(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                            reinterpret_cast<unsigned char const*>(salt.data()), static_cast<int>(salt.size()),
                            passwordIterations, EVP_sha256(), digest.size(), digest.data()));
    return toHex(digest);
}

} // namespace standins::cloud
