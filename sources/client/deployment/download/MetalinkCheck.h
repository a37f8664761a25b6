#pragma once

#include "client/deployment/aria2w/Error.h"
#include "platform/files/FileDigest.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv::cloud::client {

/// Why a metalink must not be handed to aria2c; nothing when it may. It must name exactly one file, the download's.
/// What is downloaded will run with administrator rights, so aria2c must be able to verify that file: by its hash, or
/// else by the certificate of each of its servers.
[[nodiscard]] std::optional<aria2w::Error> reasonToRefuseMetalink(std::string_view document);

/// The ways of hashing a whole file that we can check ourselves, from the weakest.
using HashAlgorithm = platform::DigestAlgorithm;

struct FileHash
{
    HashAlgorithm algorithm = HashAlgorithm::Sha256;
    /// In hexadecimal digits, as the metalink gives them.
    std::string digits;
};

/// The strongest hash of the whole file that a metalink gives, of those that we can check ourselves; nothing when it
/// gives none of them. The hashes of its pieces do not count.
[[nodiscard]] std::optional<FileHash> fileHashOf(std::string_view document);

} // namespace qv::cloud::client
