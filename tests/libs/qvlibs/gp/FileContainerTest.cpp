/*
 * Checks the container format from both sides: items written through `FileStream` are read back
 * through it, and containers assembled byte by byte show that reading doesn't merely mirror the
 * writer. The fixture's helpers open a new stream for every item, so what one call writes reaches
 * the next through the file at `path` alone. The shared `container` object serves the checks on
 * data that belongs to the container as a whole, and on its tables. The later tests alter or cut
 * the handmade bytes and expect a refusal, and writes to a damaged file must leave it unchanged.
 */
#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace QV::GP {
namespace {

using qv::test::readFile;
using qv::test::writeFile;

// The header's last field, eight bytes at 96, holds this offset, so the first table follows
// directly: 96 + 8 = 104.
constexpr std::size_t firstTable = 104;

// Stores the lowest byte first: the number 1 in 4 bytes at offset 8 becomes 01 00 00 00. `size`
// may be 8 at most, since a wider shift of a 64-bit number is undefined; `at` throws if the field
// doesn't fit into `bytes`.
void put(std::string& bytes, std::size_t offset, std::uint64_t number, std::size_t size = 8)
{
    for (std::size_t index = 0; index < size; ++index) {
        bytes.at(offset + index) = static_cast<char>(number >> (8 * index));
    }
}

/// A container with the items "a" and "b" in one table, laid out by hand rather than by our writer.
std::string handMadeContainer(std::size_t headerSize, bool withIndex)
{
    // The table's own header takes `headerSize` bytes, as each entry does, and the optional index
    // adds 8 bytes for each of the two items. For 160 with an index, the entries start at 104 +
    // 160 + 16 = 280.
    auto const entries = firstTable + headerSize + (withIndex ? 2 * 8 : 0);
    std::string bytes = "QVCNT\r\n\x1a";
    // Fills everything up to the item data with zeros, so fields not set below are 0, among them
    // the offset of "a", the link to a next table and the end of each name.
    bytes.resize(entries + 3 * headerSize);
    put(bytes, 8, 1, 4);
    put(bytes, 12, headerSize == 640, 4);
    put(bytes, 96, firstTable);
    put(bytes, firstTable, 2, 4);
    put(bytes, firstTable + 4, withIndex, 4);
    put(bytes, entries + 8, 3);
    put(bytes, entries + 16, 'a');
    // Item offsets count from the start of the data, not of the file: "a" takes bytes 0 to 2 of
    // "onesecond", and "b" the 6 bytes from 3 on.
    put(bytes, entries + headerSize, 3);
    put(bytes, entries + headerSize + 8, 6);
    put(bytes, entries + headerSize + 16, 'b');
    return bytes + "onesecond";
}

class FileContainerTest : public testing::Test
{
protected:
    FileName item(std::string const& name) const
    {
        FileName file(path);
        file.setSubPath("<" + name);
        return file;
    }

    // Sends the last byte through `writeU8` and the rest through `writeRaw`, so that both ways of
    // writing must append to the same item. `content` must not be empty, or `size() - 1` wraps
    // around.
    bool writeItem(std::string const& name, std::string const& content) const
    {
        FileStream stream;
        return stream.open(item(name), eAccessWrite) && stream.writeRaw(content.data(), content.size() - 1)
               && stream.writeU8(static_cast<std::uint8_t>(content.back()));
    }

    std::optional<std::string> readItem(std::string const& name) const
    {
        FileStream stream;
        if (!stream.open(item(name), eAccessRead)) {
            return std::nullopt;
        }
        // Asks for one byte more than the item holds: a stream that ran on into the next item's
        // data would return a longer text and fail the comparison.
        std::string content(stream.getSize() + 1, '\0');
        content.resize(stream.read(content.data(), content.size()));
        return content;
    }

    qv::test::TemporaryRoot root;
    // Built from `root`, which therefore has to be declared first.
    boost::filesystem::path path = root / "Kit.qvcnt";
    FileContainerStorage container;
};

TEST_F(FileContainerTest, KeepsReservedDataVersionAndItemsTogether)
{
    std::vector<std::uint8_t> reserved;
    ASSERT_TRUE(writeItem("log", "first"));
    ASSERT_TRUE(container.open(FileName(path), eAccessReadWrite));
    EXPECT_FALSE(container.getReservedData(reserved));
    ASSERT_TRUE(container.setReservedData({9}) && container.setReservedData({1, 0, 2}));
    ASSERT_TRUE(container.setProductVersion(std::string(64, '9')) && container.setProductVersion("1.2.0"));
    // 64 characters still fit, 65 don't, and the refused call must leave "1.2.0" in place for the
    // check further down.
    EXPECT_FALSE(container.setProductVersion(std::string(65, '9')));
    container.close();
    ASSERT_TRUE(writeItem(".PAResources|Größe 🎹|icon.png", "picture"));
    ASSERT_TRUE(writeItem("log", "second"));

    EXPECT_EQ(readItem(".PAResources|Größe 🎹|icon.png"), "picture");
    EXPECT_EQ(readItem("log"), "second");
    EXPECT_TRUE(FileManager::existsFile(item("log")));
    EXPECT_FALSE(FileManager::existsFile(item("LOG")));
    ASSERT_TRUE(container.open(FileName(path), eAccessRead));
    EXPECT_EQ(container.getProductVersion(), "1.2.0");
    EXPECT_TRUE(container.getReservedData(reserved));
    EXPECT_EQ(reserved, (std::vector<std::uint8_t>{1, 0, 2}));
    // Writing "log" again adds an entry instead of replacing the old one, so there are three: two
    // for "log", of which the later is read, and one for the picture.
    EXPECT_EQ(container.getAvailableContentTocs().size(), 3);
    EXPECT_FALSE(container.setReservedData({7}));
}

TEST_F(FileContainerTest, ReadsAndExtendsAllFourForms)
{
    for (std::size_t const headerSize : {160, 640}) {
        for (bool const withIndex : {false, true}) {
            SCOPED_TRACE(testing::Message() << headerSize << ' ' << withIndex);
            writeFile(path, handMadeContainer(headerSize, withIndex));
            // A name has the entry's bytes after the first 16, at two bytes a character, less one
            // character for the terminator: (160 - 16) / 2 - 1 = 71, or 311 for 640.
            auto const longestName = std::string((headerSize - 16) / 2 - 1, 'n');
            EXPECT_TRUE(writeItem(longestName, "third"));
            EXPECT_FALSE(writeItem(longestName + "n", "fourth"));

            EXPECT_EQ(readItem("a"), "one");
            EXPECT_EQ(readItem("b"), "second");
            EXPECT_EQ(readItem(longestName), "third");
        }
    }
}

TEST_F(FileContainerTest, ExtractsTheCurrentItem)
{
    std::string content(600'000, 'x');
    // A different last byte reveals a copy that lost or repeated its tail.
    content.back() = 'y';
    ASSERT_TRUE(writeItem("big", content) && writeItem("next", "other"));

    FileName written;
    // Opening with an item's path makes that item the current one, although "next" was written
    // after it.
    ASSERT_TRUE(container.open(item("big"), eAccessRead));
    ASSERT_TRUE(container.extractCurrentContent(FileName(root.path()), &written, "out.bin"));
    EXPECT_EQ(written, FileName(root / "out.bin"));
    EXPECT_TRUE(readFile(root / "out.bin") == content);
    EXPECT_FALSE(container.extractCurrentContent(FileName(root.path()), nullptr, ".."));
}

TEST_F(FileContainerTest, AnItemCannotGrowOverALaterOne)
{
    FileStream early;
    ASSERT_TRUE(early.open(item("early"), eAccessWrite));
    // `early` is still open here, so its data is now followed by that of "late", and one more byte
    // would land there.
    ASSERT_TRUE(writeItem("late", "kept"));

    EXPECT_FALSE(early.writeU8(1));
    EXPECT_EQ(readItem("late"), "kept");
}

TEST_F(FileContainerTest, DamageFailsTheOpeningOrEndsTheTableList)
{
    // With all bits set, a sum of offset and size wraps around: huge + 3 gives 2, which a careless
    // bounds check would accept.
    constexpr auto huge = ~std::uint64_t{0};
    constexpr std::size_t entry = firstTable + 160;
    struct Damage
    {
        char const* what;
        std::size_t offset;
        std::uint64_t value;
        // Tables listed after opening; empty when the opening itself has to fail. One bad entry
        // costs the whole table, hence 0, while a bad link to the next table leaves the first one,
        // hence 1.
        std::optional<std::size_t> tables;
    };
    for (auto const& damage : {Damage{"signature", 0, 0, std::nullopt},
                               {"format version", 8, 2, std::nullopt},
                               {"reserved length", 88, huge, std::nullopt},
                               {"first table beyond the end", 96, huge, std::nullopt},
                               {"entry count", firstTable, huge, 0},
                               {"item offset", entry, huge, 0},
                               {"item size", entry + 8, 10, 0},
                               {"table that follows itself", firstTable + 8, firstTable, 1},
                               {"next table beyond the end", firstTable + 8, huge, 1}}) {
        SCOPED_TRACE(damage.what);
        auto bytes = handMadeContainer(160, false);
        put(bytes, damage.offset, damage.value);
        writeFile(path, bytes);

        bool const opened = container.open(FileName(path), eAccessRead);
        EXPECT_EQ(opened ? std::optional(container.getAvailableContentTocs().size()) : std::nullopt, damage.tables);
        EXPECT_FALSE(writeItem("c", "new"));
        EXPECT_EQ(readFile(path), bytes);
    }

    // Fills the whole name field of "a", 160 - 16 = 144 bytes, leaving no terminator. "b" is
    // intact but shares the table, so it is lost too.
    writeFile(path, handMadeContainer(160, false).replace(entry + 16, 144, 144, 'a'));
    EXPECT_EQ(readItem("b"), std::nullopt) << "after a name without an end";
}

TEST_F(FileContainerTest, ACutOffFileHasNoItems)
{
    auto const bytes = handMadeContainer(160, true);
    // The longest cut lacks just the final byte of "second", and even then "b" must not be
    // returned shortened.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        writeFile(path, bytes.substr(0, size));
        ASSERT_EQ(readItem("b"), std::nullopt) << size;
    }
}

} // namespace
} // namespace QV::GP
