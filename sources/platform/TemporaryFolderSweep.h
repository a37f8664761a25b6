#pragma once

// The removal of the temporary folders that runs of ours leave behind when they end without removing their own, as a
// run that is killed does, and of the folders that outlived a run for a program that has since ended.
namespace qv::platform {

/// Removes every folder in the root's "/tmp" that a run of ours made and nobody holds any more: a folder of ours alone
/// under a name such as ours, with no run and no program that it was handed to still holding its lock. What is held
/// stays, and so does anything else under such a name: a link, which is not followed, a file, a folder of another
/// user's, and a folder of ours that others may enter, which no run of ours makes. What cannot be removed is logged.
/// Call it once the run has its own temporary folder; it waits for nobody.
void removeTemporaryFoldersOfEndedRuns();

} // namespace qv::platform
