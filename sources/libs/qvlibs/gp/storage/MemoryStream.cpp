/*
 * Presents a block of memory as a read-only storage, so the base stream's seeking and reading work
 * on it unchanged. The stream owns this small adapter but not the bytes.
 */
#include "libs/qvlibs/gp/storage/MemoryStream.h"

#include <algorithm>

namespace QV::GP {
namespace {

class MemoryStorage final : public Storage
{
public:
    explicit MemoryStorage(std::span<std::byte const> bytes)
        : m_bytes(bytes)
    {
    }

    bool isOpen() const override { return true; }
    std::uint64_t getSize() const override { return m_bytes.size(); }
    bool writeAt(std::uint64_t /*offset*/, std::span<std::byte const> /*bytes*/) override { return false; }
    bool flush() override { return true; }

    std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::byte> buffer) const override
    {
        // The clamp keeps `subspan` within its bounds: with 10 bytes, offset 12 gives a count of
        // 0, not a failure, and offset 8 with a buffer of 4 gives 2.
        auto const rest = m_bytes.subspan(std::min<std::uint64_t>(offset, m_bytes.size()));
        auto const count = std::min(rest.size(), buffer.size());
        std::ranges::copy(rest.first(count), buffer.begin());
        return count;
    }

private:
    std::span<std::byte const> m_bytes;
};

} // namespace

MemoryStream::MemoryStream(void const* bytes, std::size_t count)
    : m_bytes(std::make_unique<MemoryStorage>(std::span(static_cast<std::byte const*>(bytes), count)))
{
    // The base is constructed before `m_bytes`, so the storage can only be attached here.
    setStorage(m_bytes.get());
}

} // namespace QV::GP
