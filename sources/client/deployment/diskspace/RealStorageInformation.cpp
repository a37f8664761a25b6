#include "client/deployment/diskspace/RealStorageInformation.h"

#include <limits>

namespace qv::cloud::client {

std::uint64_t RealStorageInformation::bytesAvailable() const
{
    // A volume that does not tell is no reason to refuse an installation.
    auto const bytes = m_storage.bytesAvailable();
    return bytes < 0 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(bytes);
}

void RealStorageInformation::setPath(QString const& path)
{
    // QStorageInfo::setPath would keep its old figures when given the root of the volume that it describes already.
    m_storage = QStorageInfo(path);
}

bool RealStorageInformation::isValid() const
{
    return m_storage.isValid();
}

QString RealStorageInformation::rootPath() const
{
    return m_storage.rootPath();
}

QString RealStorageInformation::name() const
{
    return m_storage.displayName();
}

} // namespace qv::cloud::client
