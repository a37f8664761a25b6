/*
 * Opens container files, keeps their header fields up to date, and selects, extracts and appends
 * items. The parser holds the state read from the file and `m_current` the extent of the selected
 * item, so changes are written to the file first and then read back or mirrored. New material goes
 * to the end of the file, and a table is linked into the chain as the last write of an append.
 */
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"

#include "libs/qvlibs/gp/files/FileManager.h"

#include <algorithm>
#include <utility>

namespace QV::GP {

using namespace FileContainer;

namespace {

constexpr std::size_t kCopyChunkSize = 256 * 1024;

template <typename Record>
std::span<std::byte const> bytesOf(Record const& record)
{
    // A view of the caller's object, which must outlive its use; a temporary lasts until the end
    // of the full expression.
    return std::as_bytes(std::span(&record, 1));
}

bool copyExtent(Storage const& source, FileContainerParser::tExtent const& extent, Storage& target)
{
    std::vector<std::byte> buffer(std::min<std::uint64_t>(extent.size, kCopyChunkSize));
    // 600 KiB are copied as 256, 256 and 88. An empty extent makes an empty buffer, but then the
    // loop does not run and the copy succeeds with nothing written.
    for (std::uint64_t done = 0; done < extent.size; done += buffer.size()) {
        auto const chunk = std::span(buffer).first(std::min<std::uint64_t>(extent.size - done, buffer.size()));
        if (!source.readExactlyAt(extent.offset + done, chunk) || !target.writeAt(done, chunk)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool FileContainerStorage::open(FileName const& container, eAccessMode access, bool /*shared*/,
                                std::int64_t /*maxPartSize*/)
{
    close();
    // Any failure closes everything again, so `isOpen` can serve as the result and no container
    // stays open without the item that was asked for.
    if (!openFile(container, access) || (container.hasSubPath() && !selectContent(container.getSubPath().substr(1)))) {
        close();
    }
    return isOpen();
}

void FileContainerStorage::close()
{
    m_file.close();
    m_parser = {};
    m_current.reset();
}

bool FileContainerStorage::getReservedData(std::vector<std::uint8_t>& bytes, bool /*raw*/) const
{
    auto const& header = m_parser.getFileHeader();
    std::vector<std::uint8_t> block(header.reservedLength);
    // Read into a local block, so that the caller's bytes stay unchanged on failure.
    if (block.empty() || !m_file.readExactlyAt(header.reservedOffset, std::as_writable_bytes(std::span(block)))) {
        return false;
    }
    bytes = std::move(block);
    return true;
}

bool FileContainerStorage::setReservedData(std::vector<std::uint8_t> const& bytes, bool /*raw*/)
{
    auto header = m_parser.getFileHeader();
    // A block that fits overwrites the old one; a longer one goes to the end of the file. An item
    // that was last there can then no longer grow.
    if (bytes.size() > header.reservedLength) {
        header.reservedOffset = m_file.getSize();
    }
    // The recorded length is also the room known for the next call: after 100 bytes and then 40, a
    // block of 60 is appended.
    header.reservedLength = bytes.size();
    return m_file.writeAt(header.reservedOffset, std::as_bytes(std::span(bytes))) && writeFileHeader(header);
}

std::string FileContainerStorage::getProductVersion() const
{
    auto const& text = m_parser.getFileHeader().productVersion;
    // A text that fills all 64 bytes has no terminator, and the search then ends at the end of the
    // array.
    return {text.begin(), std::ranges::find(text, '\0')};
}

bool FileContainerStorage::setProductVersion(std::string_view version)
{
    auto header = m_parser.getFileHeader();
    if (version.size() > header.productVersion.size()) {
        return false;
    }
    // Without this, "2.0" written over "1.25" would read as "2.05".
    header.productVersion.fill('\0');
    std::ranges::copy(version, header.productVersion.begin());
    return writeFileHeader(header);
}

std::vector<FileContainerParser::tTocTableInfo> const& FileContainerStorage::getAvailableContentTocs()
{
    // The result is ignored on purpose: tables before a damaged one are still listed. The returned
    // reference is to the parser's own list, which changes with the next read.
    m_parser.readContentTocs(m_file);
    return m_parser.getContentTocs();
}

bool FileContainerStorage::extractCurrentContent(FileName const& folder, FileName* written, std::string_view name) const
{
    auto target = folder;
    target.setName(name);
    FileStorage output;
    // The item is tested first, so that no output file is created when there is none.
    if (!m_current || !output.open(target, eAccessWrite)) {
        return false;
    }
    if (!copyExtent(m_file, *m_current, output)) {
        // A partial copy is removed under the name that `FileStorage` really writes to.
        FileManager::deleteFile(target.asWritten());
        return false;
    }
    if (written != nullptr) {
        *written = target.asWritten();
    }
    return true;
}

bool FileContainerStorage::appendContent(std::string_view name)
{
    auto const headerSize = m_parser.getHeaderSize();
    tEntryHeader entry;
    // The last unit that this header form stores must stay zero as the terminator. That is unit 71
    // in the short form, so a name of 72 units is refused there although `setName` accepts it.
    if (!entry.setName(name) || entry.name[(headerSize - offsetof(tEntryHeader, name)) / sizeof(char16_t) - 1] != 0) {
        return false;
    }

    // Linking behind a damaged table would cut off whatever may still be recovered from it.
    if (!m_parser.readContentTocs(m_file)) {
        return false;
    }

    FileContainerParser::tTocTableInfo const table{static_cast<std::int64_t>(m_file.getSize()), 1, false};
    auto const start = static_cast<std::uint64_t>(table.startOffset);
    // Covers the table header, one entry header and the closing block, 3 * 640 = 1920 bytes with
    // long headers. The item's data then begins exactly at the new end of the file, so the entry's
    // offset and size can stay 0.
    std::vector<std::byte> const blank(m_parser.getDataOffset(table) - start);
    // The link comes after the table is complete; a failure before it leaves unlinked bytes at the
    // end but an intact chain. Selecting the item rereads the tables, which makes the new one the
    // last in the list.
    return m_file.writeAt(start, blank) && m_file.writeAt(start, bytesOf(tTableHeader{.entryCount = 1}))
           && m_file.writeAt(m_parser.getEntriesOffset(table), bytesOf(entry).first(headerSize)) && linkTable(start)
           && selectContent(name);
}

bool FileContainerStorage::resizeAppendedContent(std::uint64_t size)
{
    auto const& tables = m_parser.getContentTocs();
    // Writes to the first entry of the last table, so the current item must be the one that
    // `appendContent` has just added.
    if (!m_current || tables.empty()
        || !m_file.writeAt(m_parser.getEntriesOffset(tables.back()) + offsetof(tEntryHeader, size), bytesOf(size))) {
        return false;
    }
    m_current->size = size;
    return true;
}

bool FileContainerStorage::isOpen() const
{
    return m_file.isOpen();
}

std::uint64_t FileContainerStorage::getSize() const
{
    return m_file.getSize();
}

std::optional<std::size_t> FileContainerStorage::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    return m_file.readAt(offset, buffer);
}

bool FileContainerStorage::writeAt(std::uint64_t offset, std::span<std::byte const> bytes)
{
    return m_file.writeAt(offset, bytes);
}

bool FileContainerStorage::flush()
{
    return m_file.flush();
}

bool FileContainerStorage::openFile(FileName const& container, eAccessMode access)
{
    auto file = container;
    // `FileStorage` refuses a name with a sub-path.
    file.setSubPath({});
    if (access == eAccessRead) {
        return m_file.open(file, eAccessRead) && m_parser.readFileHeader(m_file);
    }
    // A new or empty file gets a default header. One with other content is refused before anything
    // is written to it.
    return m_file.open(file, eAccessReadWrite)
           && (m_file.getSize() == 0 ? writeFileHeader({}) : m_parser.readFileHeader(m_file));
}

bool FileContainerStorage::selectContent(std::string_view name)
{
    // An item in front of a damaged table can still be selected, so the result is not checked.
    m_parser.readContentTocs(m_file);
    m_current = m_parser.findItem(m_file, name);
    return m_current.has_value();
}

bool FileContainerStorage::writeFileHeader(tFileHeader const& header)
{
    // Reading the header back validates it and refreshes the parser's copy, but also empties the
    // list of tables, which must be read again before it is used.
    return m_file.writeAt(0, bytesOf(header)) && m_parser.readFileHeader(m_file);
}

bool FileContainerStorage::linkTable(std::uint64_t offset)
{
    auto const& tables = m_parser.getContentTocs();
    if (tables.empty()) {
        auto header = m_parser.getFileHeader();
        header.firstTableOffset = offset;
        return writeFileHeader(header);
    }
    // Overwrites the 8 bytes of the link alone. The list must be complete, or the link to a later
    // table would be lost.
    auto const lastTable = static_cast<std::uint64_t>(tables.back().startOffset);
    return m_file.writeAt(lastTable + offsetof(tTableHeader, nextTableOffset), bytesOf(offset));
}

} // namespace QV::GP
