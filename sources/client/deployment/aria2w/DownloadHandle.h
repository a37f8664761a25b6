#pragma once

#include "client/deployment/aria2w/DownloadResult.h"

#include <memory>

namespace qv::aria2w {

class DownloadHandleImpl;

/// Runs aria2c for one download; copies address the same one. One thread blocks in `start`, any other may stop it.
///
/// The callbacks run under the handle's lock. They must not call the handle, nor take a lock that is held around a call
/// of `stop` or `stop_and_remove_artifact`.
class DownloadHandle
{
public:
    DownloadHandle() = default;
    explicit DownloadHandle(std::shared_ptr<DownloadHandleImpl> impl);

    /// Blocks until aria2c has ended, and calls the one callback that fits the result. A further call goes on from the
    /// partial file; once that was removed on request, it only returns `Stopped`.
    /// @throws std::system_error when aria2c cannot be executed or its output cannot be read.
    DownloadResult start();

    /// Ends the run and keeps the partial file. That takes up to a second: until aria2c's next line of output, once it
    /// has named the file. Between runs, it makes the next `start` return at once.
    void stop();

    /// Ends the download for good and removes its file: as soon as `stop` would, or between runs at once. A `stop`
    /// does not take that back.
    void stop_and_remove_artifact();

private:
    std::shared_ptr<DownloadHandleImpl> m_impl;
};

} // namespace qv::aria2w
