#pragma once

#include "platform/service/Service.h"

#include <boost/filesystem/path.hpp>

namespace qv::test {

/// The bundle that the build lays out, with the helper tool in it.
boost::filesystem::path builtBundle();

/// Installs the real helper tool into the current root for this test program and connects `helper::Client` to it. The
/// helper is stopped at the end of the scope, so declare this after the `TemporaryRoot`.
///
/// The system tools that the helper runs are not part of it.
class BlessedHelper
{
public:
    /// @throws std::runtime_error if the blessing fails.
    BlessedHelper();
    ~BlessedHelper();

    BlessedHelper(BlessedHelper const&) = delete;
    BlessedHelper& operator=(BlessedHelper const&) = delete;

    platform::Service const& service() const { return m_service; }

    /// Ends the helper as a crash would, leaving any command that it started to run on.
    /// @throws std::bad_optional_access if no request has launched it.
    void kill() const;

private:
    platform::Service m_service;
};

} // namespace qv::test
