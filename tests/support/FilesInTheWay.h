#pragma once

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <thread>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qv::test {

/// Something other than a file that a reader can take, put where it expects one: a named pipe, a folder, a socket, a
/// link to a device, or a file larger than the reader's limit that takes no room on the disk.
struct FileInTheWay
{
    std::string kind;
    /// Makes it at the path; `limit` is the size that the reader may take.
    std::function<void(boost::filesystem::path const&, std::uint64_t limit)> make;
    /// What the reader's refusal says.
    std::string refusal;
};

[[nodiscard]] std::vector<FileInTheWay> filesInTheWay();

/// Runs `read` in a child process and says whether it returned before the deadline. One that waits for a pipe's
/// writer, or reads a device without end, is killed then, so that a test which goes on to call `read` itself can fail
/// where it would otherwise hang. Call it while the process has no other threads.
[[nodiscard]] bool returnsInTime(std::function<void()> const& read);

/// Lets a reader that waits for a writer of the named pipe at `path` go on once the deadline has passed, by opening
/// and closing the pipe's other end, so that a test which cannot run the reader in a child process fails where it would
/// otherwise hang.
class PipeRelease
{
public:
    explicit PipeRelease(boost::filesystem::path path);
    PipeRelease(PipeRelease const&) = delete;
    PipeRelease& operator=(PipeRelease const&) = delete;
    ~PipeRelease();

    /// Whether a reader had to be let go.
    [[nodiscard]] bool wasNeeded() const { return m_needed; }

private:
    boost::filesystem::path m_path;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_needed = false;
    std::thread m_thread;
};

} // namespace qv::test
