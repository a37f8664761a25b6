#pragma once

#include <boost/circular_buffer.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace qv::cloud::client {

/// Estimates how long one download will still take from its speed over its latest progress reports.
class RemainingTimeEstimator
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::int64_t noEstimate = -1;
    static constexpr std::size_t windowSize = 32;

    /// Takes a report and returns the seconds left, rounded up. The first report has no estimate, nor has one that
    /// finds the download no further than at the start of the window.
    [[nodiscard]] std::int64_t addReport(Clock::time_point time, std::uint64_t remainingBytes);

private:
    struct Sample
    {
        Clock::time_point time;
        std::uint64_t remainingBytes;
    };

    [[nodiscard]] std::int64_t estimate(Sample const& latest) const;

    boost::circular_buffer<Sample> m_samples{windowSize};
};

/// From 0 to 1; 0 while the total is not known.
[[nodiscard]] float progressFraction(std::uint64_t completedBytes, std::uint64_t totalBytes);

} // namespace qv::cloud::client
