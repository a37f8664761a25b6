// The EVP interface offers Blowfish only through the legacy provider, which a system need not have.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "productdb/common/Scrambling.h"

#include "libs/qvlibs/gp/text/Base64.h"

#include <boost/algorithm/string/trim.hpp>
#include <openssl/blowfish.h>

#include <algorithm>
#include <locale>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace QV::FY3::TOOLS {

namespace {

using Bytes = std::vector<std::uint8_t>;

/// Part of the scheme: the tools that write scrambled rows use the same.
constexpr std::size_t kMiddleWordOffset = 311;

using MT = std::mt19937;
using Twister =
    std::mersenne_twister_engine<std::uint32_t, MT::word_size, MT::state_size, kMiddleWordOffset, MT::mask_bits,
                                 MT::xor_mask, MT::tempering_u, MT::tempering_d, MT::tempering_s, MT::tempering_b,
                                 MT::tempering_t, MT::tempering_c, MT::tempering_l, MT::initialization_multiplier>;

/// The sequence of one seed, as far as it has been asked for.
class PRNGenerator
{
public:
    explicit PRNGenerator(std::uint32_t seed)
        : m_twister(seed)
    {
    }

    std::uint32_t element(std::uint64_t index)
    {
        while (m_outputs.size() <= index) {
            m_outputs.push_back(m_twister());
        }
        return m_outputs[index];
    }

private:
    Twister m_twister;
    std::vector<std::uint32_t> m_outputs;
};

/// Always pads with at least one zero byte, which marks the end of the text.
Bytes runCipher(Bytes bytes, BlowfishKey const& key, int direction)
{
    bytes.resize((bytes.size() / BF_BLOCK + 1) * BF_BLOCK);
    for (std::size_t block = 0; block < bytes.size(); block += BF_BLOCK) {
        BF_ecb_encrypt(&bytes[block], &bytes[block], &key.schedule(), direction);
    }
    return bytes;
}

std::string encipher(std::string const& text, BlowfishKey const& key)
{
    return GP::binaryToBase64(runCipher({text.begin(), text.end()}, key, BF_ENCRYPT));
}

std::string decipher(std::string const& text, BlowfishKey const& key)
{
    try {
        auto const base64 = boost::algorithm::trim_copy(text, std::locale::classic());
        auto const plain = runCipher(GP::base64ToBinary(base64), key, BF_DECRYPT);
        return {plain.begin(), std::ranges::find(plain, 0)};
    } catch (std::logic_error const&) {
        return {};
    }
}

} // namespace

BlowfishKey::BlowfishKey(std::string const& text)
{
    auto schedule = std::make_shared<BF_KEY>();
    BF_set_key(schedule.get(), static_cast<int>(text.size() + 1), reinterpret_cast<unsigned char const*>(text.c_str()));
    m_schedule = std::move(schedule);
}

std::string stringEncryption(std::string const& text, BlowfishKey const& key, bool decrypt)
{
    if (text.empty()) {
        return text;
    }
    return decrypt ? decipher(text, key) : encipher(text, key);
}

std::uint32_t getRandomSequenceElement(std::uint64_t index, std::uint32_t seed)
{
    static std::mutex s_mutex;
    static std::map<std::uint32_t, PRNGenerator> s_collPrngs;

    std::scoped_lock const lock(s_mutex);
    return s_collPrngs.try_emplace(seed, seed).first->second.element(index);
}

std::string decryptString(std::string const& text, std::uint64_t index, std::uint32_t seed)
{
    if (text.empty() || index >= kSequenceLength) {
        return {};
    }
    return decipher(text, BlowfishKey(std::to_string(getRandomSequenceElement(index, seed))));
}

} // namespace QV::FY3::TOOLS
