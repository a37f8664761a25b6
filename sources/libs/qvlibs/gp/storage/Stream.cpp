/*
 * Keeps a position and a failure flag over a storage that does the actual input and output.
 * Seeking moves the position within the storage's current size; reads and writes start there and
 * advance it by what they transferred. The state is not stored but worked out from the storage,
 * the flag and the position whenever it is asked for.
 */
#include "libs/qvlibs/gp/storage/Stream.h"

namespace QV::GP {

Stream::Stream(Storage* storage)
    : m_storage(storage)
{
}

void Stream::setStorage(Storage* storage)
{
    m_storage = storage;
    m_position = 0;
    m_failed = false;
}

Stream::eState Stream::getState() const
{
    if (m_storage == nullptr || !m_storage->isOpen()) {
        return eStateNoStorage;
    }
    if (m_failed) {
        return eStateFailed;
    }
    return m_position < getSize() ? eStateGood : eStateAtEnd;
}

bool Stream::isUsable() const
{
    auto const state = getState();
    return state == eStateGood || state == eStateAtEnd;
}

std::uint64_t Stream::getSize() const
{
    return m_storage != nullptr ? m_storage->getSize() : 0;
}

bool Stream::seek64(std::int64_t offset, eSeekOrigin origin)
{
    auto const size = getSize();
    auto const base = origin == eSeekEnd ? size : (origin == eSeekCurrent ? m_position : 0);

    // A position before the start wraps round to one far beyond any size.
    auto const position = base + static_cast<std::uint64_t>(offset);
    // A position equal to the size is allowed and means the end. With size 10 and position 3, an
    // offset of -5 from the current position gives 2^64 - 2, so the seek fails and the position
    // stays 3.
    m_failed = position > size;
    if (!m_failed) {
        m_position = position;
    }
    // Without a storage the size is 0 and a seek to 0 passes the range check, so the state decides
    // the result.
    return isUsable();
}

bool Stream::seek(std::int32_t offset, eSeekOrigin origin)
{
    return seek64(offset, origin);
}

std::size_t Stream::read(void* buffer, std::size_t count)
{
    if (m_storage == nullptr) {
        return 0;
    }
    auto const done = m_storage->readAt(m_position, {static_cast<std::byte*>(buffer), count});
    // A short read at the end is a success. A result of 0 may mean the end or a failure, which
    // `getState` tells apart.
    m_failed = !done;
    m_position += done.value_or(0);
    return done.value_or(0);
}

bool Stream::writeRaw(void const* bytes, std::size_t count)
{
    m_failed = m_storage == nullptr || !m_storage->writeAt(m_position, {static_cast<std::byte const*>(bytes), count});
    if (!m_failed) {
        m_position += count;
    }
    return !m_failed;
}

bool Stream::writeU8(std::uint8_t byte)
{
    return writeRaw(&byte, sizeof byte);
}

bool Stream::flush()
{
    return m_storage != nullptr && m_storage->flush();
}

} // namespace QV::GP
