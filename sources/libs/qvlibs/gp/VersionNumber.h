#pragma once

#include "libs/commons/VersionNumber.h"

namespace QV::GP {

using VersionNumber = qv::commons::VersionNumber;

} // namespace QV::GP
