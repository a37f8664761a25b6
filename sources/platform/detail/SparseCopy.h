#pragma once

namespace qv::platform::detail {

/// Copies the file open at `from`, from where it stands to its end, into the empty file open at `to`, and leaves a
/// hole wherever the source has one: a sparse file, which may claim far more than it holds, takes no more of the disk
/// in its copy than it does. After a failure `errno` says why. Safe to call from any thread.
[[nodiscard]] bool copyBytes(int from, int to);

} // namespace qv::platform::detail
