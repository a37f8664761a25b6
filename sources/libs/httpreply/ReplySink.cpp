#include "libs/httpreply/ReplySink.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace qv::httpreply {

namespace {

/// Only the HTTP layer sees it: it ends the reading of the body, and the reply's steps ask the sink why.
std::exception_ptr notTaken()
{
    return std::make_exception_ptr(std::runtime_error{"The reply's body was not taken"});
}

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
    : Base(std::ios_base::out)
    , m_limit(limit)
{
}

concurrency::streams::ostream ReplySink::stream()
{
    return concurrency::streams::streambuf<std::uint8_t>{shared_from_this()}.create_ostream();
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
    auto const coded = std::exchange(m_bytes, {});
    m_received = 0;
    static_cast<void>(inflate(coded.data(), coded.size()));
    return true;
}

bool ReplySink::undecodable() const
{
    std::scoped_lock const lock{m_mutex};
    return m_corrupt || (m_inflater && !m_inflater->finished());
}

bool ReplySink::divertTo(platform::FileDescriptor file)
{
    std::scoped_lock const lock{m_mutex};
    m_file = std::move(file);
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

bool ReplySink::accept(std::uint8_t const* bytes, std::size_t count)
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

ReplySink::pos_type ReplySink::getpos(std::ios_base::openmode direction) const
{
    if (direction != std::ios_base::out) {
        return noPosition();
    }
    std::scoped_lock const lock{m_mutex};
    return static_cast<pos_type>(static_cast<off_type>(m_received));
}

bool ReplySink::acquire(std::uint8_t*& bytes, std::size_t& count)
{
    bytes = nullptr;
    count = 0;
    return false;
}

pplx::task<ReplySink::int_type> ReplySink::_putc(std::uint8_t byte)
{
    if (!accept(&byte, 1)) {
        return pplx::task_from_exception<int_type>(notTaken());
    }
    return pplx::task_from_result(static_cast<int_type>(byte));
}

pplx::task<std::size_t> ReplySink::_putn(std::uint8_t const* bytes, std::size_t count)
{
    if (!accept(bytes, count)) {
        return pplx::task_from_exception<std::size_t>(notTaken());
    }
    return pplx::task_from_result(count);
}

} // namespace qv::httpreply
