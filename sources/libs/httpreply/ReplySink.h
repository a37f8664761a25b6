#pragma once

#include "libs/httpreply/Inflater.h"
#include "platform/files/FileDescriptor.h"

#include <cpprest/astreambuf.h>
#include <cpprest/streams.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace qv::httpreply {

/// Where the HTTP layer puts the body of a reply while it reads it: in memory, or from `divertTo` on in a file. Past
/// its limit it takes no more, which makes the layer stop reading and drop the connection, so the sink never holds more
/// than the limit however much a server declares or sends. The HTTP layer itself still holds one chunk of a chunked
/// body whole before the sink sees it, and the headers whole before the reply reaches its steps. Written on the HTTP
/// layer's threads, and read and limited on the reply's steps; safe from any thread.
class ReplySink final : public concurrency::streams::details::streambuf_state_manager<std::uint8_t>
{
public:
    [[nodiscard]] static std::shared_ptr<ReplySink> create(std::uint64_t limit);

    explicit ReplySink(std::uint64_t limit);

    /// What the HTTP layer writes to.
    [[nodiscard]] concurrency::streams::ostream stream();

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
    using Base = concurrency::streams::details::streambuf_state_manager<std::uint8_t>;

    /// False once the sink takes nothing more.
    bool accept(std::uint8_t const* bytes, std::size_t count);
    /// `accept` past the decoding, with the lock held.
    bool store(std::uint8_t const* bytes, std::size_t count);
    bool inflate(std::uint8_t const* bytes, std::size_t count);

    bool can_seek() const override { return false; }
    bool has_size() const override { return false; }
    std::size_t buffer_size(std::ios_base::openmode /*direction*/) const override { return 0; }
    void set_buffer_size(std::size_t /*size*/, std::ios_base::openmode /*direction*/) override {}
    std::size_t in_avail() const override { return 0; }
    pos_type getpos(std::ios_base::openmode direction) const override;
    pos_type seekpos(pos_type /*position*/, std::ios_base::openmode /*direction*/) override { return noPosition(); }
    pos_type seekoff(off_type /*offset*/, std::ios_base::seekdir /*way*/, std::ios_base::openmode /*mode*/) override
    {
        return noPosition();
    }
    bool acquire(std::uint8_t*& bytes, std::size_t& count) override;
    void release(std::uint8_t* /*bytes*/, std::size_t /*count*/) override {}

    pplx::task<int_type> _putc(std::uint8_t byte) override;
    pplx::task<std::size_t> _putn(std::uint8_t const* bytes, std::size_t count) override;
    pplx::task<int_type> _bumpc() override { return pplx::task_from_result(eof()); }
    int_type _sbumpc() override { return eof(); }
    pplx::task<int_type> _getc() override { return pplx::task_from_result(eof()); }
    int_type _sgetc() override { return eof(); }
    pplx::task<int_type> _nextc() override { return pplx::task_from_result(eof()); }
    pplx::task<int_type> _ungetc() override { return pplx::task_from_result(eof()); }
    pplx::task<std::size_t> _getn(std::uint8_t* /*bytes*/, std::size_t /*count*/) override
    {
        return pplx::task_from_result<std::size_t>(0);
    }
    std::size_t _scopy(std::uint8_t* /*bytes*/, std::size_t /*count*/) override { return 0; }
    pplx::task<bool> _sync() override { return pplx::task_from_result(true); }
    // The layer then hands its bytes to `_putn`.
    std::uint8_t* _alloc(std::size_t /*count*/) override { return nullptr; }
    void _commit(std::size_t /*count*/) override {}

    static int_type eof() { return traits::eof(); }
    static pos_type noPosition() { return static_cast<pos_type>(traits::eof()); }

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
