#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::cloud::sdk {

/// Asks for the product-information file, unless the copy that the caller holds is current.
struct DownloadRequest
{
    static constexpr std::int32_t noCompression = 0;
    static constexpr std::int32_t withCompression = 1;

    std::int32_t compression = noCompression;
    /// The file to create or overwrite, in UTF-8.
    std::string targetPath;
    /// The entity tag of the caller's copy; empty when there is none.
    std::string eTag;
};

/// The outcome of a `DownloadRequest`. After `Unchanged` only `filePath` is filled.
struct DownloadResponse
{
    enum class Status : std::int32_t
    {
        Written = 1,
        Unchanged = 2,
    };

    std::string filePath;
    std::string eTag;
    std::string contentType;
    /// As the reply's headers state it, so before decompression.
    std::uint64_t contentLength = 0;
    std::size_t bytesWritten = 0;
    Status status = Status::Unchanged;
};

} // namespace qv::cloud::sdk
