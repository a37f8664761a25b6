#include "client/deployment/download/RemainingTimeEstimator.h"

#include <algorithm>

namespace qv::cloud::client {
namespace {

/// Far beyond any real estimate, and well inside the range of the result.
constexpr double longestEstimateSeconds = 1e15;

} // namespace

std::int64_t RemainingTimeEstimator::addReport(Clock::time_point time, std::uint64_t remainingBytes)
{
    Sample const latest{time, remainingBytes};
    auto const seconds = estimate(latest);
    m_samples.push_back(latest);
    return seconds;
}

std::int64_t RemainingTimeEstimator::estimate(Sample const& latest) const
{
    if (m_samples.empty() || m_samples.front().remainingBytes <= latest.remainingBytes) {
        return noEstimate;
    }

    auto const& oldest = m_samples.front();
    std::chrono::duration<double> const elapsed = latest.time - oldest.time;
    auto const receivedBytes = static_cast<double>(oldest.remainingBytes - latest.remainingBytes);
    auto const seconds = elapsed.count() * (static_cast<double>(latest.remainingBytes) / receivedBytes);
    return static_cast<std::int64_t>(std::min(seconds, longestEstimateSeconds)) + 1;
}

float progressFraction(std::uint64_t completedBytes, std::uint64_t totalBytes)
{
    return totalBytes == 0 ? 0.0F : static_cast<float>(completedBytes) / static_cast<float>(totalBytes);
}

} // namespace qv::cloud::client
