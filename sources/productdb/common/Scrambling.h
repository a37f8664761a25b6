#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct bf_key_st;

/// Keeps the engine's log and some database rows from being read or edited in place. This is obfuscation, without
/// any integrity check. Safe to call from any thread.
namespace QV::FY3::TOOLS {

/// The Blowfish key schedule of a text with its terminating zero byte.
class BlowfishKey
{
public:
    explicit BlowfishKey(std::string const& text);

    [[nodiscard]] bf_key_st const& schedule() const { return *m_schedule; }

private:
    std::shared_ptr<bf_key_st const> m_schedule;
};

/// Indices come from database rows and every element below one is kept, so they are bounded.
inline constexpr std::uint64_t kSequenceLength = std::uint64_t{1} << 24;

/// Enciphers `text` to Base64, or deciphers it (up to its first zero byte; invalid Base64 gives the empty text).
[[nodiscard]] std::string stringEncryption(std::string const& text, BlowfishKey const& key, bool decrypt);

/// Element `index` of the pseudo-random sequence of `seed`. Each element is computed once per process.
[[nodiscard]] std::uint32_t getRandomSequenceElement(std::uint64_t index, std::uint32_t seed);

/// Deciphers a stored text with the key that element `index` gives; empty for an index beyond the sequence.
[[nodiscard]] std::string decryptString(std::string const& text, std::uint64_t index, std::uint32_t seed);

} // namespace QV::FY3::TOOLS
