#include "standins/catalogue/Digest.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace standins::catalogue {

namespace {

constexpr std::size_t blockBytes = 256 * 1024;

class Digest
{
public:
    explicit Digest(EVP_MD const* algorithm) { check(EVP_DigestInit(m_context.get(), algorithm)); }

    void add(std::string_view bytes) { check(EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size())); }

    std::string finish()
    {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned size = 0;
        check(EVP_DigestFinal(m_context.get(), digest.data(), &size));
        return fmt::format("{:02x}", fmt::join(digest.begin(), digest.begin() + size, ""));
    }

private:
    static void check(int status)
    {
        if (status != 1) {
            throw std::runtime_error("could not compute a digest");
        }
    }

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context{EVP_MD_CTX_new(), EVP_MD_CTX_free};
};

} // namespace

std::string md5Of(std::string_view bytes)
{
    // Fetched once, since a look-up costs more than the digest of a short text.
    static EVP_MD const* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    Digest digest(md5);
    digest.add(bytes);
    return digest.finish();
}

std::string sha256OfFile(boost::filesystem::path const& file)
{
    Digest digest(EVP_sha256());
    std::ifstream input(file.string(), std::ios::binary);
    std::vector<char> block(blockBytes);
    while (input.read(block.data(), std::ssize(block)).gcount() > 0) {
        digest.add({block.data(), static_cast<std::size_t>(input.gcount())});
    }
    if (!input.eof()) {
        throw std::runtime_error("could not read " + file.string());
    }
    return digest.finish();
}

std::uint32_t seedFor(std::string_view text)
{
    return static_cast<std::uint32_t>(std::stoul(md5Of(text).substr(0, 2 * sizeof(std::uint32_t)), nullptr, 16));
}

} // namespace standins::catalogue
