#pragma once

#include "client/deployment/aria2w/Error.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace qv::aria2w {

using ErrorCallback = std::function<void(Error)>;
using SuccessCallback = std::function<void(std::string const& artifactPath)>;
using StoppedCallback = std::function<void(bool artifactRemoved)>;
using ProgressCallback = std::function<void(std::uint64_t completedBytes, std::uint64_t totalBytes)>;

/// aria2c gives up at the first failure, so that its caller hears of each one and decides about the next try.
struct RetryStrategy
{
    std::int32_t maxTries = 1;
    std::chrono::seconds retryWait{0};
};

/// What aria2c is to fetch, and who is told about it. Any callback may be empty.
struct RunDescription
{
    std::string uri{};
    /// Empty for no proxy.
    std::string proxy{};
    RetryStrategy retryStrategy{};
    /// Empty for the current directory.
    boost::filesystem::path downloadDirectory{};
    ErrorCallback onError{};
    SuccessCallback onSuccess{};
    StoppedCallback onStopped{};
    ProgressCallback onProgress{};
};

} // namespace qv::aria2w
