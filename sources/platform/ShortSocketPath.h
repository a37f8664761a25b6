#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

namespace qv::platform {

/// Another name for the place of a Unix socket, short enough for the 108 bytes of an address however long the root is.
/// The name holds in this process, for as long as the object lives.
class ShortSocketPath
{
public:
    /// The socket's folder must exist.
    explicit ShortSocketPath(boost::filesystem::path const& socket);

    [[nodiscard]] boost::filesystem::path const& path() const { return m_path; }

private:
    FileDescriptor m_folder;
    boost::filesystem::path m_path;
};

} // namespace qv::platform
