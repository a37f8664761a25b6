#include "platform/files/FolderTrust.h"

#include <fcntl.h>

namespace qv::platform {

std::optional<Trust> trustOfFolder(boost::filesystem::path const& path)
{
    auto const folder = FileDescriptor::open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY);
    return folder ? trustOf(folder) : std::nullopt;
}

} // namespace qv::platform
