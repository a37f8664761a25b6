#pragma once

#include <optional>
#include <string_view>

namespace qv::platform::detail {

/// The contents of a named section in the bytes of a 64-bit ELF file. Nothing when it is absent or the file is damaged.
[[nodiscard]] std::optional<std::string_view> findSection(std::string_view image, std::string_view name);

} // namespace qv::platform::detail
