#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <QHash>
#include <QMetaType>

#include <string>

Q_DECLARE_METATYPE(qv::commons::DownloadID)
Q_DECLARE_METATYPE(qv::commons::UPID)
Q_DECLARE_METATYPE(qv::commons::VersionNumber)
Q_DECLARE_METATYPE(std::string)

namespace qv::commons {

template <typename Tag>
uint qHash(BasicUuid<Tag> const& id, uint seed = 0) noexcept
{
    return qHashBits(id.bytes.data(), id.bytes.size(), seed);
}

} // namespace qv::commons

namespace qv::cloud::client {

/// Lets the shared value types travel in queued signals. Qt finds a type by its spelling in the signal's declaration,
/// so signals name their argument types in full.
void registerCommonMetaTypes();

} // namespace qv::cloud::client
