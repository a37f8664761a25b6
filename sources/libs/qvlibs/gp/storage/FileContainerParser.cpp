/*
 * Reads a container's file header, walks its chain of content tables and looks up items by name.
 * `readFileHeader` has to come first, because it decides the header size from which the other
 * offsets are computed, and `readContentTocs` then fills the list that `findItem` searches. The
 * list holds positions and counts; entry headers are read from the file again for each lookup.
 */
#include "libs/qvlibs/gp/storage/FileContainerParser.h"

#include <algorithm>

namespace QV::GP {

using namespace FileContainer;

namespace {

/// Written so that no sum of untrusted numbers can overflow.
bool liesWithin(std::uint64_t offset, std::uint64_t size, std::uint64_t limit)
{
    // The subtraction runs once `offset <= limit` is known. A plain sum could wrap: 16 plus 2^64 -
    // 8 gives 8, which would pass.
    return offset <= limit && size <= limit - offset;
}

// With a smaller size just the first bytes are filled and the rest keep their zero defaults, which
// is how a short entry header fits into `tEntryHeader`.
template <typename Record>
std::optional<Record> readRecord(Storage const& file, std::uint64_t offset, std::size_t size = sizeof(Record))
{
    Record record;
    if (!file.readExactlyAt(offset, std::as_writable_bytes(std::span(&record, 1)).first(size))) {
        return std::nullopt;
    }
    return record;
}

} // namespace

bool FileContainerParser::readFileHeader(Storage const& file)
{
    *this = {};
    auto const header = readRecord<tFileHeader>(file, 0);
    auto const fileSize = file.getSize();
    if (!header || header->signature != kSignature || header->formatVersion != kFormatVersion) {
        return false;
    }
    // The offset means nothing when the length is 0, so it is not checked then. Otherwise the
    // length is bounded by the file size, and a buffer of that length can be allocated later.
    bool const reservedDataIsSound = header->reservedLength == 0
                                     || (header->reservedOffset >= sizeof(tFileHeader)
                                         && liesWithin(header->reservedOffset, header->reservedLength, fileSize));
    // An offset inside the file header passes here and is refused by `readContentTocs`; 0 stands
    // for no table.
    if (!reservedDataIsSound || header->firstTableOffset > fileSize) {
        return false;
    }
    m_header = *header;
    return true;
}

bool FileContainerParser::readContentTocs(Storage const& file)
{
    m_tocs.clear();

    // A table may not begin inside the headers of the one before, which rules out loops and bounds the work.
    std::uint64_t lowestOffset = sizeof(tFileHeader);
    for (auto offset = m_header.firstTableOffset; offset != 0;) {
        auto const header = offset >= lowestOffset ? readRecord<tTableHeader>(file, offset) : std::nullopt;
        if (!header) {
            return false;
        }
        tTocTableInfo const table{static_cast<std::int64_t>(offset), header->entryCount, header->hasIndex != 0};
        // Checked before the table is added, so that the list holds sound tables alone and keeps
        // those found before a damaged one.
        if (!isSound(file, table)) {
            return false;
        }
        m_tocs.push_back(table);
        lowestOffset = getDataOffset(table);
        offset = header->nextTableOffset;
    }
    return true;
}

std::optional<FileContainerParser::tExtent> FileContainerParser::findItem(Storage const& file,
                                                                          std::string_view name) const
{
    for (auto table = m_tocs.rbegin(); table != m_tocs.rend(); ++table) {
        // Runs from the last entry to the first, and the tables run backwards too, so the latest
        // entry of a name is met first. The decrement after the test also copes with an empty
        // table.
        for (auto index = table->entryCount; index-- > 0;) {
            if (auto const entry = readEntry(file, *table, index); entry && entry->getName() == name) {
                // Entry offsets count from the table's data, so they are made absolute here.
                return tExtent{getDataOffset(*table) + entry->offset, entry->size};
            }
        }
    }
    return std::nullopt;
}

std::size_t FileContainerParser::getHeaderSize() const
{
    return hasLongEntryHeaders() ? kLongHeaderSize : kShortHeaderSize;
}

std::uint64_t FileContainerParser::getEntriesOffset(tTocTableInfo const& table) const
{
    auto const indexSize = table.hasIndex ? table.entryCount * std::uint64_t{kIndexEntrySize} : 0;
    return static_cast<std::uint64_t>(table.startOffset) + getHeaderSize() + indexSize;
}

std::uint64_t FileContainerParser::getDataOffset(tTocTableInfo const& table) const
{
    // The extra one is the closing block. With long headers and no index, a table at 104 with one
    // entry has its entries at 744 and its data at 744 + 2 * 640 = 2024.
    return getEntriesOffset(table) + (std::uint64_t{table.entryCount} + 1) * getHeaderSize();
}

std::optional<tEntryHeader> FileContainerParser::readEntry(Storage const& file, tTocTableInfo const& table,
                                                           std::uint32_t index) const
{
    auto const headerSize = getHeaderSize();
    auto const entry = readRecord<tEntryHeader>(file, getEntriesOffset(table) + index * headerSize, headerSize);
    if (!entry) {
        return std::nullopt;
    }
    // Just the part of the name that this file's header form stores: 312 units in the long form,
    // (160 - 16) / 2 = 72 in the short one. The terminator must lie within it.
    auto const name = std::span(entry->name).first((headerSize - offsetof(tEntryHeader, name)) / sizeof(char16_t));
    bool const nameIsTerminated = std::ranges::find(name, u'\0') != name.end();
    // The subtraction relies on `isSound` having compared the data offset with the file size
    // beforehand.
    bool const dataIsInFile = liesWithin(entry->offset, entry->size, file.getSize() - getDataOffset(table));
    return nameIsTerminated && dataIsInFile ? entry : std::nullopt;
}

bool FileContainerParser::isSound(Storage const& file, tTocTableInfo const& table) const
{
    // Has to precede the loop: it bounds the entry count by the file's size and keeps the
    // subtraction in `readEntry` from wrapping.
    if (getDataOffset(table) > file.getSize()) {
        return false;
    }
    for (std::uint32_t index = 0; index < table.entryCount; ++index) {
        if (!readEntry(file, table, index)) {
            return false;
        }
    }
    return true;
}

} // namespace QV::GP
