#pragma once

namespace qv::cloud::sdk {

/// Holds back the steps of the cloud's calls, which run on the task library's pool, from `hold` until `release` or
/// its end, as a loaded machine may: meanwhile only the transport's thread goes on. The task library takes one
/// scheduler for a process, before its first task, so this program sets up its own at its start: it hands each step
/// to the library's pool as it comes, as the library's own does, unless a `HeldSteps` holds it.
class HeldSteps
{
public:
    HeldSteps() = default;
    ~HeldSteps();

    HeldSteps(HeldSteps const&) = delete;
    HeldSteps& operator=(HeldSteps const&) = delete;

    /// Safe from any thread, such as a server's.
    void hold() const;
    /// Hands on what was held, and from now on each step as it comes.
    void release() const;
};

} // namespace qv::cloud::sdk
