#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace qv::httpreply {

/// Undoes the content coding of one reply's body as it arrives, handing on at most `pieceSize` bytes at a time: a
/// small body that unpacks to gigabytes is never unpacked whole, and whoever takes the pieces can stop at its limit.
/// Not safe to share between threads.
class Inflater
{
public:
    /// The most that one call of the output ever receives.
    static constexpr std::size_t pieceSize = 64 * 1024;

    /// What a request that asks for a compressed reply sends as its Accept-Encoding: the codings that `forCoding`
    /// knows, none preferred.
    static constexpr std::string_view acceptedCodings = "gzip;q=0.500, deflate;q=0.500, br;q=0.500";

    /// Takes one piece of the unpacked body. False stops the inflater.
    using Output = std::function<bool(std::uint8_t const* bytes, std::size_t count)>;

    enum class Outcome
    {
        /// Every byte fed was unpacked and handed on.
        Taken,
        /// The output refused a piece.
        Stopped,
        /// The bytes are not in the coding.
        Corrupt,
    };

    /// The inflater for a Content-Encoding of gzip, deflate or br, in any case; null for any other.
    [[nodiscard]] static std::unique_ptr<Inflater> forCoding(std::string_view coding);

    Inflater() = default;
    Inflater(Inflater const&) = delete;
    Inflater& operator=(Inflater const&) = delete;
    virtual ~Inflater() = default;

    /// Unpacks `count` bytes of the coded body. After the end of a gzip member another may begin, as in a gzip file;
    /// any other bytes after the end of the coded stream are damage.
    [[nodiscard]] virtual Outcome feed(std::uint8_t const* bytes, std::size_t count, Output const& output) = 0;

    /// Whether the coded stream has ended, its last gzip member included: a body that ends before it is cut short.
    [[nodiscard]] virtual bool finished() const = 0;
};

} // namespace qv::httpreply
