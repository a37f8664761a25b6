#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/FileContainerParser.h"
#include "libs/qvlibs/gp/storage/FileStorage.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

/// A container file (see `FileContainer.h`). As a storage it is the whole file, with absolute offsets. A container has
/// one writer at a time.
class FileContainerStorage final : public Storage
{
public:
    static constexpr std::int64_t kUnlimitedPartSize = std::numeric_limits<std::int64_t>::max();

    /// Opens for reading, or for reading and writing, which creates a missing container. A sub-path names the current
    /// item, which must exist. Containers are never split or locked, so the last two arguments have no effect.
    [[nodiscard]] bool open(FileName const& container, eAccessMode access, bool shared = false,
                            std::int64_t maxPartSize = kUnlimitedPartSize);
    void close();

    /// False when the container has no reserved-data block. The block is stored as it is, whatever the flag says.
    [[nodiscard]] bool getReservedData(std::vector<std::uint8_t>& bytes, bool raw = true) const;
    [[nodiscard]] bool setReservedData(std::vector<std::uint8_t> const& bytes, bool raw = true);

    [[nodiscard]] std::string getProductVersion() const;

    /// False for a text of more than 64 bytes.
    bool setProductVersion(std::string_view version);

    /// Fills the parser's list of content tables and returns it.
    std::vector<FileContainerParser::tTocTableInfo> const& getAvailableContentTocs();

    [[nodiscard]] FileContainerParser const& getParser() const { return m_parser; }

    /// Where the item that the sub-path named lies.
    [[nodiscard]] std::optional<FileContainerParser::tExtent> const& getCurrentContent() const { return m_current; }

    /// Writes the current item into `folder` under `name` (with its extension). `written` may be null.
    [[nodiscard]] bool extractCurrentContent(FileName const& folder, FileName* written, std::string_view name) const;

    /// Appends a table with one empty item, which becomes the current one.
    [[nodiscard]] bool appendContent(std::string_view name);

    /// Records the new size of the item that was appended last.
    [[nodiscard]] bool resizeAppendedContent(std::uint64_t size);

    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] std::uint64_t getSize() const override;
    [[nodiscard]] std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::byte> buffer) const override;
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<std::byte const> bytes) override;
    bool flush() override;

private:
    [[nodiscard]] bool openFile(FileName const& container, eAccessMode access);
    [[nodiscard]] bool selectContent(std::string_view name);
    [[nodiscard]] bool writeFileHeader(FileContainer::tFileHeader const& header);
    [[nodiscard]] bool linkTable(std::uint64_t offset);

    FileStorage m_file;
    FileContainerParser m_parser;
    std::optional<FileContainerParser::tExtent> m_current;
};

} // namespace QV::GP
