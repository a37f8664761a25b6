#pragma once

#include "libs/httpreply/Inflater.h"
#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace qv::httpreply {

/// Where the transport puts the body of a reply as it arrives, a piece at a time: in memory, or from `divertTo` on in a
/// file. Past its limit it takes no more, which makes the transport drop the connection, so the sink never holds more
/// than the limit however much a server declares or sends, and however it chunks it. Written on the transport's
/// thread, and read and limited on the reply's steps; safe from any thread.
class ReplySink final
{
public:
    [[nodiscard]] static std::shared_ptr<ReplySink> create(std::uint64_t limit);

    explicit ReplySink(std::uint64_t limit);

    /// Takes the next piece of the body. False once the sink takes nothing more, this piece included.
    [[nodiscard]] bool write(std::uint8_t const* bytes, std::size_t count);

    [[nodiscard]] std::uint64_t limit() const;
    /// Lowers the limit, for a reply that turns out to be an error. Counts as overflowing if more has arrived already.
    void limitTo(std::uint64_t limit);
    /// Takes nothing more, for a body that is not going to be read. That is not an overflow.
    void refuse();
    /// Takes nothing more, for a body that declares more than the limit. That is an overflow.
    void refuseAsTooLarge();
    /// Whether the server offered, or declared, more than the limit.
    [[nodiscard]] bool overflowed() const;

    /// Undoes `contentCoding` on what has arrived and on what follows, a bounded piece at a time; the limit then counts
    /// the unpacked bytes. An empty coding or "identity" changes nothing. False for a coding that it does not know,
    /// which also makes the sink take nothing more.
    [[nodiscard]] bool decode(std::string_view contentCoding);
    /// Whether the body, once it has all arrived, was not what its coding says: damaged, or cut short.
    [[nodiscard]] bool undecodable() const;

    /// Moves what has arrived into `file` and writes what follows there too. False when a write to it failed, which
    /// also makes the sink take nothing more.
    [[nodiscard]] bool divertTo(platform::FileDescriptor file);
    /// Whether a write to the file failed.
    [[nodiscard]] bool writeFailed() const;
    /// Gives the file back, with everything written.
    [[nodiscard]] platform::FileDescriptor takeFile();

    /// What has arrived in memory, and the sink's hold on it.
    [[nodiscard]] std::vector<std::uint8_t> takeBytes();
    /// How many bytes have arrived.
    [[nodiscard]] std::uint64_t received() const;

private:
    /// `write` past the decoding, with the lock held.
    bool store(std::uint8_t const* bytes, std::size_t count);
    bool inflate(std::uint8_t const* bytes, std::size_t count);

    mutable std::mutex m_mutex;
    std::uint64_t m_limit;
    std::uint64_t m_received = 0;
    bool m_refused = false;
    bool m_overflowed = false;
    bool m_writeFailed = false;
    bool m_corrupt = false;
    std::unique_ptr<Inflater> m_inflater;
    std::vector<std::uint8_t> m_bytes;
    platform::FileDescriptor m_file;
};

} // namespace qv::httpreply
