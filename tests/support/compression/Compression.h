#pragma once

#include <string>
#include <string_view>

namespace qv::test {

/// `text` as one gzip member. A gzip file may hold several in a row.
[[nodiscard]] std::string gzipMember(std::string_view text);

/// `text` in the deflate coding of HTTP: a zlib stream.
[[nodiscard]] std::string deflated(std::string_view text);

/// `text` in the br coding of HTTP.
[[nodiscard]] std::string brotliCompressed(std::string_view text);

} // namespace qv::test
