/*
 * Reads a medium's descriptor file, checks its fixed header and turns the protobuf message behind
 * it into plain structures. Reading and parsing are separate steps: readFile yields raw bytes, and
 * toMediaDescriptor takes them through the header check, the message and the conversion of each
 * artifact. Damage is reported by exceptions, while a file that cannot be opened or read comes
 * back as no bytes, which the header check then rejects.
 */
#include "client/productstate/media/MediaDescriptor.h"

#include "halvex/api/medium/proto/medium.pb.h"
#include "platform/files/RegularFile.h"

#include <boost/endian/conversion.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <span>
#include <sstream>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

using api::medium::Medium;

// The magic number fills bytes 0 to 7, the version is byte 8, the payload's length bytes 10 to 13
// and the header's length bytes 14 and 15. The smallest header therefore has 16 bytes.
constexpr std::size_t formatVersionOffset = 8;
constexpr std::size_t payloadLengthOffset = 10;
constexpr std::size_t headerLengthOffset = 14;
constexpr std::size_t minimumHeaderLength = 16;
constexpr std::uint8_t newestFormatVersion = 1;

/// Checks the header and returns the offset of the payload.
std::size_t readHeader(std::vector<std::uint8_t> const& bytes)
{
    // Has to come first: the reads below use fixed offsets up to byte 15 without a check of their
    // own.
    if (bytes.size() < minimumHeaderLength) {
        throw std::invalid_argument("Missing or incomplete header.");
    }
    if (bytes[formatVersionOffset] > newestFormatVersion) {
        throw std::invalid_argument("Unsupported version.");
    }
    if (!std::equal(kMagicNumber.begin(), kMagicNumber.end(), bytes.begin())) {
        throw std::invalid_argument("Magic number does not match.");
    }

    // Widened to 64 bits so that the sum below cannot wrap, even with both fields at their
    // maximum. A header of 16 and a payload of 100 need at least 116 bytes; a file of 115 is
    // refused.
    std::uint64_t const payloadLength = boost::endian::load_little_u32(&bytes[payloadLengthOffset]);
    std::uint64_t const headerLength = boost::endian::load_little_u16(&bytes[headerLengthOffset]);
    if (bytes.size() < headerLength + payloadLength) {
        throw std::invalid_argument("Header and data lengths do not match");
    }
    return headerLength;
}

Medium readPayload(std::vector<std::uint8_t> const& bytes, std::size_t offset)
{
    // Partial, because a newer medium may name artifact types that we do not know, and those read as missing.
    Medium medium;
    // Cannot wrap below zero, because readHeader has refused an offset beyond the end.
    auto const length = bytes.size() - offset;
    // Protobuf takes the length as an int, so a larger one is refused before the cast could change
    // it.
    if (!std::in_range<int>(length) || !medium.ParsePartialFromArray(bytes.data() + offset, static_cast<int>(length))) {
        throw std::invalid_argument("Could not deserialize protobuf data.");
    }
    return medium;
}

commons::UPID bundleUpidOf(Medium const& medium)
{
    try {
        return commons::toUPID(medium.bundle_upid());
    } catch (std::invalid_argument const&) {
        // A different type from the one for a damaged file, so that a caller can tell the two
        // apart. The UPIDs of artifacts are converted without this translation.
        throw std::exception();
    }
}

} // namespace

std::vector<std::uint8_t> readFile(boost::filesystem::path const& path)
{
    if (!exists(boost::filesystem::status(path))) {
        throw std::invalid_argument("File does not exist.");
    }
    // Opened once and measured through the open file, so that what is checked is what is read. A pipe or a device of
    // that name is not opened at all: it would never let us go.
    auto const file = platform::openRegularFile(path, platform::FileAccess::Read);
    if (!file) {
        return {};
    }
    auto const size = platform::sizeOf(file);
    // Checked before the buffer is allocated, since the size comes from the medium.
    if (size > kMaximumMediaDescriptorSize) {
        throw std::invalid_argument("The descriptor holds " + std::to_string(size) + " bytes, more than "
                                    + std::to_string(kMaximumMediaDescriptorSize) + ".");
    }

    std::vector<std::uint8_t> bytes(size);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A read may deliver less than was asked for. Of 100 bytes, a first read of 60 leaves the
        // next one to fetch 40 from offset 60.
        auto const read = platform::readAt(file, filled, std::as_writable_bytes(std::span(bytes).subspan(filled)));
        if (!read) {
            // A failed read discards what has arrived so far, so no partial descriptor is passed
            // on.
            return {};
        }
        if (*read == 0) {
            break;
        }
        filled += *read;
    }
    // A file that shrank while it was read ends where it ends now.
    bytes.resize(filled);
    return bytes;
}

MediaDescriptor toMediaDescriptor(std::vector<std::uint8_t> const& bytes)
{
    auto const medium = readPayload(bytes, readHeader(bytes));

    MediaDescriptor descriptor{bundleUpidOf(medium), commons::toVersionNumber(medium.bundle_version()), {}};
    descriptor.artifacts.reserve(static_cast<std::size_t>(medium.local_artifacts_size()));
    for (auto const& artifact : medium.local_artifacts()) {
        descriptor.artifacts.push_back(
            {commons::toUPID(artifact.upid()), commons::toVersionNumber(artifact.version()), artifact.filepath()});
    }
    return descriptor;
}

std::string toString(MediaDescriptor const& descriptor)
{
    constexpr unsigned allComponents = 4;

    std::ostringstream text;
    text << "Bundle UPID    : " << descriptor.bundleUpid << '\n'
         << "Bundle version : " << toString(descriptor.bundleVersion, allComponents) << '\n'
         << "No. artifacts  : " << std::to_string(descriptor.artifacts.size()) << '\n';
    for (auto const& artifact : descriptor.artifacts) {
        text << "\nUPID    : " << artifact.upid << '\n'
             << "Version : " << toString(artifact.version, allComponents) << '\n'
             << "Path    : " << artifact.path << '\n';
    }
    return text.str();
}

} // namespace qv::cloud::client
