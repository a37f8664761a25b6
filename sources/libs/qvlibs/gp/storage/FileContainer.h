#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The layout of a container file (".qvcnt"): one part, little-endian, nothing compressed.
///
///     file header      `tFileHeader`, at offset 0
///     reserved data    opaque bytes, wherever the file header says
///     content tables   a chain at increasing offsets, each made of
///         table header     H bytes that begin with a `tTableHeader`
///         index            8 bytes per entry, only where the table header says so; never consulted
///         entry headers    H bytes each: the first H bytes of a `tEntryHeader`
///         closing block    H zero bytes
///         data             the items; their offsets count from here
///
/// H is 640 in a file with long headers and 160 otherwise. We write long headers and no index, and read all four forms.
/// Items are found by their exact name, and a later entry hides an earlier one of the same name.
namespace QV::GP::FileContainer {

static_assert(std::endian::native == std::endian::little, "the records below are read and written as they lie");

inline constexpr std::string_view kExtension = "qvcnt";
inline constexpr char kSubPathMark = '<';

inline constexpr std::array<char, 8> kSignature{'Q', 'V', 'C', 'N', 'T', '\r', '\n', '\x1a'};
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kLongHeaderSize = 640;
inline constexpr std::size_t kShortHeaderSize = 160;
inline constexpr std::size_t kIndexEntrySize = 8;

struct tFileHeader
{
    std::array<char, 8> signature = kSignature;
    std::uint32_t formatVersion = kFormatVersion;
    std::uint32_t longHeaders = 1;
    std::array<char, 64> productVersion{}; ///< Padded with zeros.
    std::uint64_t reservedOffset = 0;
    std::uint64_t reservedLength = 0;   ///< 0: no reserved data.
    std::uint64_t firstTableOffset = 0; ///< 0: no table.
};

struct tTableHeader
{
    std::uint32_t entryCount = 0;
    std::uint32_t hasIndex = 0;
    std::uint64_t nextTableOffset = 0; ///< 0: this is the last table.
};

/// Starts zero-filled, so that a header of either form can be read into it.
struct tEntryHeader
{
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::array<char16_t, 312> name{}; ///< Zero-terminated; levels are separated by "|".

    /// The name in UTF-8.
    [[nodiscard]] std::string getName() const;

    /// False for a name that is empty, too long, no UTF-8, or holds a NUL.
    [[nodiscard]] bool setName(std::string_view utf8Name);
};

static_assert(sizeof(tFileHeader) == 104 && sizeof(tTableHeader) == 16 && sizeof(tEntryHeader) == kLongHeaderSize);

} // namespace QV::GP::FileContainer
