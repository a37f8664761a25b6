#include "standins/cloud/http/Transfer.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

namespace standins::cloud {

namespace {

constexpr std::uint64_t pieceBytes = 256 * 1024;
/// Enough for a throttled download to show a steady progress.
constexpr std::uint64_t throttledPiecesPerSecond = 20;

} // namespace

Transfer::Transfer(Reply const& reply, Faults const& faults, Faults::Hit hit)
    : m_faults(faults)
    , m_hit(std::move(hit))
{
    if (reply.file.empty()) {
        m_source = std::make_unique<std::istringstream>(reply.body);
        m_size = reply.body.size();
    } else {
        m_source = std::make_unique<std::ifstream>(reply.file.string(), std::ios::binary);
        m_size = file_size(reply.file);
    }
}

std::optional<std::string> Transfer::next(std::uint64_t offset, std::uint64_t length)
{
    waitUntilDue();
    if (m_sent == m_hit.fault.cutAfterBytes) {
        return std::nullopt;
    }

    std::string piece(std::min(length, largestPiece()), '\0');
    m_source->seekg(static_cast<std::streamoff>(offset));
    if (!m_source->read(piece.data(), std::ssize(piece))) {
        return std::nullopt;
    }
    if (m_hit.fault.wrongBytes) {
        std::ranges::transform(piece, piece.begin(), [](char byte) { return static_cast<char>(~byte); });
    }
    m_sent += piece.size();
    return piece;
}

void Transfer::waitUntilDue() const
{
    auto const& fault = m_hit.fault;
    if (m_sent == fault.stallAfterBytes) {
        m_faults.waitUntilCleared(m_hit);
    }
    if (fault.bytesPerSecond > 0U) {
        std::chrono::duration<double> const due{static_cast<double>(m_sent)
                                                / static_cast<double>(*fault.bytesPerSecond)};
        m_faults.waitUntilCleared(m_hit, m_start + std::chrono::duration_cast<std::chrono::nanoseconds>(due));
    }
}

std::uint64_t Transfer::largestPiece() const
{
    auto const& fault = m_hit.fault;
    auto largest = pieceBytes;
    if (fault.bytesPerSecond) {
        largest = std::clamp<std::uint64_t>(*fault.bytesPerSecond / throttledPiecesPerSecond, 1, largest);
    }
    for (auto const& mark : {fault.stallAfterBytes, fault.cutAfterBytes}) {
        if (mark > m_sent) {
            largest = std::min(largest, *mark - m_sent);
        }
    }
    return largest;
}

} // namespace standins::cloud
