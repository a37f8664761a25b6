/*
 * Presents one item of a container as a storage whose offsets start at 0. Reading selects an
 * existing item, while any other access appends a new one. Reads and writes are then shifted by
 * the item's place in the file and bounded by its size, which the container storage keeps as its
 * current content.
 */
#include "libs/qvlibs/gp/storage/FileContainerItemStorage.h"

#include <algorithm>

namespace QV::GP {

bool FileContainerItemStorage::open(FileName const& item, eAccessMode access, eLockingMode /*locking*/)
{
    bool const opened = item.hasSubPath() && (access == eAccessRead ? m_container.open(item, access) : append(item));
    // `append` may fail with the container already open, so it is closed here.
    if (!opened) {
        deInit();
    }
    return opened;
}

void FileContainerItemStorage::deInit()
{
    m_container.close();
}

bool FileContainerItemStorage::isOpen() const
{
    // A container without a selected item counts as closed.
    return m_container.getCurrentContent().has_value();
}

std::uint64_t FileContainerItemStorage::getSize() const
{
    return isOpen() ? m_container.getCurrentContent()->size : 0;
}

std::optional<std::size_t> FileContainerItemStorage::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    auto const item = m_container.getCurrentContent();
    if (!item) {
        return std::nullopt;
    }
    // Clamping the start first keeps the subtraction below from wrapping. In an item of 100 bytes,
    // a read of 50 at offset 90 asks for 10, and one at offset 200 asks for none.
    auto const start = std::min(offset, item->size);
    return m_container.readAt(item->offset + start,
                              buffer.first(std::min<std::uint64_t>(buffer.size(), item->size - start)));
}

bool FileContainerItemStorage::writeAt(std::uint64_t offset, std::span<std::byte const> bytes)
{
    auto const item = m_container.getCurrentContent();
    // Starting exactly at the end is allowed and extends the item; starting beyond it would leave
    // a gap.
    if (!item || offset > item->size) {
        return false;
    }
    auto const end = offset + bytes.size();
    if (end <= item->size) {
        return m_container.writeAt(item->offset + offset, bytes);
    }

    // The item can only grow while nothing else has been appended behind it. Its size is recorded after the bytes, so
    // the container is sound at every moment.
    bool const isLast = item->offset + item->size == m_container.getSize();
    // Writing 50 bytes at offset 80 of a 100-byte item gives an end of 130, which becomes the
    // recorded size.
    return isLast && m_container.writeAt(item->offset + offset, bytes) && m_container.resizeAppendedContent(end);
}

bool FileContainerItemStorage::flush()
{
    return m_container.flush();
}

bool FileContainerItemStorage::append(FileName const& item)
{
    auto container = item;
    // With the sub-path left in, opening would look for the item and fail when it does not exist
    // yet.
    container.setSubPath({});
    return m_container.open(container, eAccessReadWrite) && m_container.appendContent(item.getSubPath().substr(1));
}

} // namespace QV::GP
