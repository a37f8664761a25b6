#pragma once

#include <string>
#include <string_view>

namespace QV::GP::HASH {

enum eHashType : int
{
    eHashMD5 = 1,
    eHashSHA1 = 2,
    eHashSHA256 = 3,
};

/// The digest in lower-case hexadecimal digits; the empty text for any other type.
[[nodiscard]] std::string getHash(std::string_view data, eHashType type);

} // namespace QV::GP::HASH
