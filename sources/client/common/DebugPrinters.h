#pragma once

#include "client/common/Conversions.h"

#include <QDebug>

// Lets identifiers and versions stand in log lines, each as one text.
namespace qv::commons {

template <typename Tag>
QDebug operator<<(QDebug debug, BasicUuid<Tag> const& id)
{
    return debug << cloud::client::toQString(id);
}

inline QDebug operator<<(QDebug debug, VersionNumber const& version)
{
    constexpr unsigned allComponents = 4;
    return debug << cloud::client::toQString(version, allComponents);
}

} // namespace qv::commons
