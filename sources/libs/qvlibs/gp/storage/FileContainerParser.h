#pragma once

#include "libs/qvlibs/gp/storage/FileContainer.h"
#include "libs/qvlibs/gp/storage/Storage.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace QV::GP {

/// Reads the structure of a container file, trusting none of it: whatever it hands out lies inside the file.
class FileContainerParser final
{
public:
    struct tTocTableInfo
    {
        std::int64_t startOffset = 0;
        std::uint32_t entryCount = 0;
        bool hasIndex = false;
    };

    /// Where an item's bytes lie in the file.
    struct tExtent
    {
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };

    /// Forgets the tables. False when the file is no container.
    [[nodiscard]] bool readFileHeader(Storage const& file);

    /// Fills the list of content tables, which ends before the first damaged one. False when there was such a one.
    bool readContentTocs(Storage const& file);

    /// Looks among the tables that were read.
    [[nodiscard]] std::optional<tExtent> findItem(Storage const& file, std::string_view name) const;

    [[nodiscard]] FileContainer::tFileHeader const& getFileHeader() const { return m_header; }
    [[nodiscard]] std::vector<tTocTableInfo> const& getContentTocs() const { return m_tocs; }
    [[nodiscard]] bool hasLongEntryHeaders() const { return m_header.longHeaders != 0; }

    /// The size of a table header, an entry header and a closing block in this file.
    [[nodiscard]] std::size_t getHeaderSize() const;

    [[nodiscard]] std::uint64_t getEntriesOffset(tTocTableInfo const& table) const;
    [[nodiscard]] std::uint64_t getDataOffset(tTocTableInfo const& table) const;

private:
    [[nodiscard]] std::optional<FileContainer::tEntryHeader> readEntry(Storage const& file, tTocTableInfo const& table,
                                                                       std::uint32_t index) const;
    [[nodiscard]] bool isSound(Storage const& file, tTocTableInfo const& table) const;

    FileContainer::tFileHeader m_header;
    std::vector<tTocTableInfo> m_tocs;
};

} // namespace QV::GP
