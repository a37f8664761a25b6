#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace QV::GP {

enum eAccessMode
{
    eAccessRead = 1,
    eAccessWrite = 2,     ///< Creates the file or empties it.
    eAccessReadWrite = 3, ///< Creates a missing file and keeps an existing one's content.
};

enum eLockingMode
{
    eLockingNone = 0,
};

/// A run of bytes with random access, which a `Stream` reads and writes. For one thread at a time.
class Storage
{
public:
    Storage() = default;
    Storage(Storage const&) = delete;
    Storage& operator=(Storage const&) = delete;
    virtual ~Storage() = default;

    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual std::uint64_t getSize() const = 0;

    /// The number of bytes read, which is less than asked only at the end; nothing on failure.
    [[nodiscard]] virtual std::optional<std::size_t> readAt(std::uint64_t offset,
                                                            std::span<std::byte> buffer) const = 0;

    /// Writes all of the bytes or fails.
    [[nodiscard]] virtual bool writeAt(std::uint64_t offset, std::span<std::byte const> bytes) = 0;

    /// Makes what was written visible to other readers.
    virtual bool flush() = 0;

    /// Fills the whole buffer or fails.
    [[nodiscard]] bool readExactlyAt(std::uint64_t offset, std::span<std::byte> buffer) const
    {
        return readAt(offset, buffer) == buffer.size();
    }
};

} // namespace QV::GP
