#pragma once

#include "libs/commons/Uuid.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// Digests are lower-case hexadecimal texts.
namespace standins::catalogue {

[[nodiscard]] std::string md5Of(std::string_view bytes);

/// Streams the file. Throws `std::runtime_error`.
[[nodiscard]] std::string sha256OfFile(boost::filesystem::path const& file);

/// The identifier that always stands for this text.
template <typename Id>
[[nodiscard]] Id idFor(std::string_view text)
{
    return {qv::commons::toUuid(md5Of(text)).bytes};
}

/// The number that always stands for this text, to start what should look random but never change.
[[nodiscard]] std::uint32_t seedFor(std::string_view text);

} // namespace standins::catalogue
