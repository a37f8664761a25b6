#pragma once

#include <cstdint>

// The most that the body of a reply of each kind may hold. The transport hands the body to the reply's sink a few
// kilobytes at a time as it arrives, however the server chunks it, and the sink keeps nothing of the server's in memory
// or on disk beyond its limit; the transport itself holds at most 64 KiB of a reply's status line and headers. So these
// bound what a broken or hostile server can make the application hold of a reply. Each lies far above the largest reply
// that the cloud sends, so that no real reply ever meets it.
namespace qv::cloud::sdk::replyLimits {

inline constexpr std::uint64_t mebibyte = 1024 * 1024;

/// Tokens, a new account and the feature toggles: a few hundred bytes each.
inline constexpr std::uint64_t message = 1 * mebibyte;

/// The owned products, the resources and the download metadata of an account: a few kilobytes for each product, and
/// the maker has some hundreds of them.
inline constexpr std::uint64_t listing = 64 * mebibyte;

/// A metalink names the addresses and the piece hashes of one file: about a megabyte for a file of 10 GiB.
inline constexpr std::uint64_t metalink = 16 * mebibyte;

/// The release notes between two versions of one product, as HTML: some kilobytes for each version.
inline constexpr std::uint64_t changelog = 16 * mebibyte;

/// An error reply names an error and a few fields of the request.
inline constexpr std::uint64_t errorReply = 1 * mebibyte;

/// The product hints describe every product of the maker in a few kilobytes each. They go to a file, not to memory.
inline constexpr std::uint64_t productHints = 128 * mebibyte;

} // namespace qv::cloud::sdk::replyLimits
