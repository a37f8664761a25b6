#pragma once

#include "client/productlibrary/IEasyPAL.h"

#include <QString>

namespace qv::cloud::client {

/// The product's name as the user reads it; empty when the product library cannot tell.
[[nodiscard]] inline QString displayNameOf(IEasyPAL const& pal, commons::UPID const& upid)
{
    std::string name;
    return pal.getDisplayName(upid, name) == QV::PA::ERROR_NO_ERROR ? QString::fromStdString(name) : QString();
}

} // namespace qv::cloud::client
