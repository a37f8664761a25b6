#include "platform/ShortSocketPath.h"

#include <fcntl.h>

#include <string>

namespace qv::platform {

ShortSocketPath::ShortSocketPath(boost::filesystem::path const& socket)
    : m_folder(FileDescriptor::open(socket.parent_path(), O_PATH | O_DIRECTORY))
    , m_path(m_folder ? boost::filesystem::path("/proc/self/fd") / std::to_string(m_folder.get()) / socket.filename()
                      : socket)
{
}

} // namespace qv::platform
