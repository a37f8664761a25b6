#pragma once

#include "libs/qvlibs/gp/storage/Storage.h"

#include <cstddef>
#include <cstdint>

namespace QV::GP {

/// A read and write position on a storage that outlives the stream. For one thread at a time.
class Stream
{
public:
    enum eState
    {
        eStateNoStorage = 0, ///< None is set, or it is not open.
        eStateGood = 1,
        eStateAtEnd = 2,
        eStateFailed = 3, ///< The last seek, read or write failed; a successful seek recovers.
    };

    enum eSeekOrigin
    {
        eSeekStart = 0,
        eSeekCurrent = 1,
        eSeekEnd = 2,
    };

    Stream() = default;
    explicit Stream(Storage* storage);
    Stream(Stream const&) = delete;
    Stream& operator=(Stream const&) = delete;
    virtual ~Stream() = default;

    /// Starts at the beginning of the storage, which may be null.
    void setStorage(Storage* storage);

    [[nodiscard]] eState getState() const;

    /// Whether the state is good or at the end.
    [[nodiscard]] bool isUsable() const;

    [[nodiscard]] std::uint64_t getSize() const;
    [[nodiscard]] std::uint64_t getPosition() const { return m_position; }

    /// Fails for a position outside the storage.
    bool seek64(std::int64_t offset, eSeekOrigin origin = eSeekStart);
    bool seek(std::int32_t offset, eSeekOrigin origin = eSeekStart);

    /// The number of bytes read.
    [[nodiscard]] std::size_t read(void* buffer, std::size_t count);

    bool writeRaw(void const* bytes, std::size_t count);
    bool writeU8(std::uint8_t byte);
    bool flush();

private:
    Storage* m_storage = nullptr;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

} // namespace QV::GP
