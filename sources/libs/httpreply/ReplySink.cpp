/*
 * Collects a reply's body under a byte limit, in memory or in a file. A piece goes through
 * `write`, then through the inflater if a coding was set, and ends in `store`, the one place that
 * counts and keeps bytes. Public methods take the mutex; `inflate` and `store` rely on the caller
 * holding it and must not lock it again. Refusal, overflow, a failed write and damage are separate
 * flags, and each makes `write` turn down what follows.
 */
#include "libs/httpreply/ReplySink.h"

#include <string_view>
#include <utility>

namespace qv::httpreply {

namespace {

std::string_view asText(std::uint8_t const* bytes, std::size_t count)
{
    return {reinterpret_cast<char const*>(bytes), count};
}

} // namespace

std::shared_ptr<ReplySink> ReplySink::create(std::uint64_t limit)
{
    return std::make_shared<ReplySink>(limit);
}

ReplySink::ReplySink(std::uint64_t limit)
    : m_limit(limit)
{
}

std::uint64_t ReplySink::limit() const
{
    std::scoped_lock const lock{m_mutex};
    return m_limit;
}

void ReplySink::limitTo(std::uint64_t limit)
{
    std::scoped_lock const lock{m_mutex};
    m_limit = std::min(m_limit, limit);
    // `store` subtracts the received count from the limit, unsigned. Setting the flag here makes
    // `write` return before that could wrap.
    m_overflowed = m_overflowed || m_received > m_limit;
}

void ReplySink::refuse()
{
    std::scoped_lock const lock{m_mutex};
    m_refused = true;
    m_bytes = {};
}

void ReplySink::refuseAsTooLarge()
{
    std::scoped_lock const lock{m_mutex};
    m_refused = true;
    m_overflowed = true;
    m_bytes = {};
}

bool ReplySink::overflowed() const
{
    std::scoped_lock const lock{m_mutex};
    return m_overflowed;
}

bool ReplySink::decode(std::string_view contentCoding)
{
    std::scoped_lock const lock{m_mutex};
    if (contentCoding.empty() || contentCoding == "identity") {
        return true;
    }
    m_inflater = Inflater::forCoding(contentCoding);
    if (!m_inflater) {
        m_refused = true;
        m_bytes = {};
        return false;
    }
    // The coded bytes are taken out and fed back through the inflater, so 300 bytes that unpack to
    // 2,000 count as 2,000 afterwards. Bytes already diverted to a file are not reached, so
    // decoding has to be set up before `divertTo`.
    auto const coded = std::exchange(m_bytes, {});
    m_received = 0;
    // A failure here is kept in the flags, and the next `write` reports it.
    static_cast<void>(inflate(coded.data(), coded.size()));
    return true;
}

bool ReplySink::undecodable() const
{
    std::scoped_lock const lock{m_mutex};
    // A refusal, an overflow or a failed write also leaves the inflater short of its end, so those
    // need to be ruled out before this is read as damage.
    return m_corrupt || (m_inflater && !m_inflater->finished());
}

bool ReplySink::divertTo(platform::FileDescriptor file)
{
    std::scoped_lock const lock{m_mutex};
    m_file = std::move(file);
    // These bytes were counted when they arrived, so the total stays as it is.
    m_writeFailed = !m_file.writeAll(asText(m_bytes.data(), m_bytes.size()));
    m_bytes = {};
    return !m_writeFailed;
}

bool ReplySink::writeFailed() const
{
    std::scoped_lock const lock{m_mutex};
    return m_writeFailed;
}

platform::FileDescriptor ReplySink::takeFile()
{
    std::scoped_lock const lock{m_mutex};
    // Refusing under the same lock keeps a late piece from being stored after the file has been
    // handed over.
    m_refused = true;
    return std::move(m_file);
}

std::vector<std::uint8_t> ReplySink::takeBytes()
{
    std::scoped_lock const lock{m_mutex};
    m_refused = true;
    return std::exchange(m_bytes, {});
}

std::uint64_t ReplySink::received() const
{
    std::scoped_lock const lock{m_mutex};
    return m_received;
}

bool ReplySink::write(std::uint8_t const* bytes, std::size_t count)
{
    std::scoped_lock const lock{m_mutex};
    if (m_refused || m_overflowed || m_writeFailed || m_corrupt) {
        return false;
    }
    return m_inflater ? inflate(bytes, count) : store(bytes, count);
}

bool ReplySink::inflate(std::uint8_t const* bytes, std::size_t count)
{
    auto const outcome = m_inflater->feed(
        bytes, count, [this](std::uint8_t const* piece, std::size_t size) { return store(piece, size); });
    if (outcome == Inflater::Outcome::Corrupt) {
        m_corrupt = true;
        m_bytes = {};
    }
    return outcome == Inflater::Outcome::Taken;
}

bool ReplySink::store(std::uint8_t const* bytes, std::size_t count)
{
    // Written as a subtraction so that a huge count cannot wrap. With a limit of 100 and 90
    // received, 10 more fit; 11 are dropped whole.
    if (count > m_limit - m_received) {
        m_overflowed = true;
        m_bytes = {};
        return false;
    }
    m_received += count;
    if (m_file) {
        m_writeFailed = !m_file.writeAll(asText(bytes, count));
        return !m_writeFailed;
    }
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    return true;
}

} // namespace qv::httpreply
