#pragma once

#include "tests/support/Wait.h"

#include <QCoreApplication>

namespace qv::test {

/// Delivers this thread's events until `condition` is true, and says whether it was before the deadline.
[[nodiscard]] inline bool processEventsUntil(std::function<bool()> const& condition)
{
    return waitUntil([&] {
        QCoreApplication::processEvents();
        return condition();
    });
}

} // namespace qv::test
