#include "platform/detail/ExecutableImage.h"

#include <elf.h>

#include <cstdint>
#include <cstring>

namespace qv::platform::detail {

namespace {

std::optional<std::string_view> slice(std::string_view bytes, std::uint64_t offset, std::uint64_t size)
{
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return std::nullopt;
    }
    return bytes.substr(offset, size);
}

template <typename Record>
std::optional<Record> recordAt(std::string_view bytes, std::uint64_t offset)
{
    auto const stored = slice(bytes, offset, sizeof(Record));
    if (!stored) {
        return std::nullopt;
    }
    Record record{};
    std::memcpy(&record, stored->data(), sizeof record);
    return record;
}

std::string_view nameAt(std::string_view names, std::uint64_t offset)
{
    return offset < names.size() ? names.substr(offset, names.find('\0', offset) - offset) : std::string_view();
}

} // namespace

std::optional<std::string_view> findSection(std::string_view image, std::string_view name)
{
    auto const header = recordAt<Elf64_Ehdr>(image, 0);
    if (!header || !image.starts_with(ELFMAG) || header->e_ident[EI_CLASS] != ELFCLASS64) {
        return std::nullopt;
    }
    auto const sectionAt = [&](std::uint64_t index) {
        return recordAt<Elf64_Shdr>(image, header->e_shoff + index * sizeof(Elf64_Shdr)).value_or(Elf64_Shdr{});
    };
    auto const contents = [&](Elf64_Shdr const& section) { return slice(image, section.sh_offset, section.sh_size); };

    auto const names = contents(sectionAt(header->e_shstrndx)).value_or("");
    for (std::uint64_t index = 0; index < header->e_shnum; ++index) {
        if (auto const section = sectionAt(index); nameAt(names, section.sh_name) == name) {
            return contents(section);
        }
    }
    return std::nullopt;
}

} // namespace qv::platform::detail
