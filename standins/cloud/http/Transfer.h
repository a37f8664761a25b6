#pragma once

#include "standins/cloud/Faults.h"
#include "standins/cloud/Reply.h"

#include <chrono>
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace standins::cloud {

/// The body of one reply on its way out, as slow, short or wrong as its fault wants it. Used by one connection's
/// thread.
class Transfer
{
public:
    Transfer(Reply const& reply, Faults const& faults, Faults::Hit hit);

    [[nodiscard]] std::uint64_t size() const { return m_size; }

    /// The next piece of the `length` bytes at `offset`, once it is due. Nothing when the connection is to be dropped.
    [[nodiscard]] std::optional<std::string> next(std::uint64_t offset, std::uint64_t length);

private:
    void waitUntilDue() const;
    [[nodiscard]] std::uint64_t largestPiece() const;

    Faults const& m_faults;
    Faults::Hit const m_hit;
    std::unique_ptr<std::istream> m_source;
    std::uint64_t m_size = 0;
    std::uint64_t m_sent = 0;
    std::chrono::steady_clock::time_point const m_start = std::chrono::steady_clock::now();
};

} // namespace standins::cloud
