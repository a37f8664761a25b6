#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/process/StandardStream.h"

#include <string_view>

namespace qv::cloud::helper {

/// Points one of the process's standard streams at a file, until the end of the scope.
///
/// The stream is never closed in between, or the next file to be opened would take its number.
class StreamRedirection
{
public:
    /// What the system log is told when a step of putting the stream back fails.
    struct Warnings
    {
        std::string_view cannotCloseFile;
        std::string_view cannotRestore;
        std::string_view cannotCloseSaved;
    };

    StreamRedirection(platform::StandardStream stream, Warnings const& warnings);
    ~StreamRedirection();

    StreamRedirection(StreamRedirection const&) = delete;
    StreamRedirection& operator=(StreamRedirection const&) = delete;

    [[nodiscard]] bool redirectTo(platform::FileDescriptor file);

private:
    platform::StandardStream m_stream;
    Warnings m_warnings;
    platform::FileDescriptor m_saved;
    platform::FileDescriptor m_file;
};

} // namespace qv::cloud::helper
