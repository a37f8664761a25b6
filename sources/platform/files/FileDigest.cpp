/*
 * Hashes a file in chunks through OpenSSL and gives the digest as text. Each read names its own
 * offset, so the descriptor's position is neither used nor moved, and the caller can go on reading
 * from where it stood.
 */
#include "platform/files/FileDigest.h"

#include "platform/detail/SystemCall.h"

#include <boost/algorithm/hex.hpp>
#include <openssl/evp.h>

#include <unistd.h>

#include <array>
#include <iterator>
#include <memory>
#include <vector>

namespace qv::platform {

namespace {

// Bounds the memory used, whatever the size of the file.
constexpr std::size_t hashingChunk = 1024 * 1024;

struct Function
{
    DigestAlgorithm algorithm;
    EVP_MD const* (*make)();
};

// Holds the functions themselves, as the digest objects they return are not compile-time
// constants. An algorithm without a row here makes `digestOf` return nothing.
constexpr std::array functions{
    Function{DigestAlgorithm::Sha256, EVP_sha256},
    Function{DigestAlgorithm::Sha384, EVP_sha384},
    Function{DigestAlgorithm::Sha512, EVP_sha512},
};

EVP_MD const* functionOf(DigestAlgorithm algorithm)
{
    for (auto const& function : functions) {
        if (function.algorithm == algorithm) {
            return function.make();
        }
    }
    return nullptr;
}

} // namespace

std::optional<std::string> digestOf(FileDescriptor const& file, DigestAlgorithm algorithm)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> const context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    auto const* function = functionOf(algorithm);
    if (!context || function == nullptr || EVP_DigestInit_ex(context.get(), function, nullptr) != 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> chunk(hashingChunk);
    for (off_t offset = 0;;) {
        auto const count =
            detail::uninterrupted([&] { return ::pread(file.get(), chunk.data(), chunk.size(), offset); });
        // A short read is hashed as it is, and the next one starts right after it; only a count of
        // 0 ends the loop.
        if (count < 0 || (count > 0 && EVP_DigestUpdate(context.get(), chunk.data(), count) != 1)) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        offset += count;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
        return std::nullopt;
    }
    std::string text;
    // Only the first `length` bytes are the digest: SHA-256 fills 32 of the buffer, which gives 64
    // digits.
    boost::algorithm::hex_lower(digest.begin(), digest.begin() + length, std::back_inserter(text));
    return text;
}

} // namespace qv::platform
