#pragma once

#include "tests/support/ScopedEnvironment.h"

#include <boost/filesystem/path.hpp>

#include <cstdio>
#include <memory>
#include <optional>

namespace qv::test {

/// A real, unlocked keyring on a session bus of its own, which this process and its children use until the end of the
/// scope.
class PrivateKeyring
{
public:
    /// Keeps the keyring's files in `folder`, where a later one finds them again.
    /// @throws std::runtime_error if it does not start.
    explicit PrivateKeyring(boost::filesystem::path const& folder);

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_wrapper;
    std::optional<ScopedEnvironment> m_busAddress;
};

} // namespace qv::test
