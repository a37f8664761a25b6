#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace qv::platform {

/// Names a privileged service, and its files under the root that was current when the object was made.
///
/// The trust model: a service is a program of the application bundle that `blessService` has copied into the root. It
/// is launched at the first connection, with the rights of the user who owns the root, and serves only processes of the
/// user and the executable that blessed it. That keeps other programs from driving it. It is no defence against that
/// user, who can change the root's files anyway.
class Service
{
public:
    explicit Service(std::string_view label);

    [[nodiscard]] std::string const& label() const { return m_label; }
    [[nodiscard]] boost::filesystem::path const& root() const { return m_root; }

    /// "/Library/PrivilegedHelperTools/<label>"
    [[nodiscard]] boost::filesystem::path executable() const;
    /// "/Library/LaunchDaemons/<label>.plist"
    [[nodiscard]] boost::filesystem::path jobFile() const;
    [[nodiscard]] boost::filesystem::path socket() const;
    /// Holds the process identifier, and is locked for as long as that process lives.
    [[nodiscard]] boost::filesystem::path processFile() const;

private:
    std::string m_label;
    boost::filesystem::path m_root;
};

} // namespace qv::platform
