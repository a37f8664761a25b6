/*
 * Points the environment at an empty temporary home for as long as the object lives. The variables
 * are declared after the root, so they are restored before its folder is removed.
 */
#include "tests/support/IsolatedProcess.h"

#include <boost/filesystem/operations.hpp>

namespace qv::test {

IsolatedProcess::IsolatedProcess()
{
    auto const home = m_root / "home";
    boost::filesystem::create_directory(home);
    m_variables.emplace_back("HOME", home.string());
    m_variables.emplace_back("XDG_RUNTIME_DIR", home.string());
    // Only the owner may enter, as is required of XDG_RUNTIME_DIR.
    boost::filesystem::permissions(home, boost::filesystem::owner_all);

    // Left unset, the address would be guessed and could be the desktop's.
    m_variables.emplace_back("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    m_variables.emplace_back("QT_QPA_PLATFORM", "offscreen");
    m_variables.emplace_back("QT_QUICK_BACKEND", "software");

    // Without the XDG variables, programs fall back to folders under HOME, which is the temporary
    // one.
    for (auto const* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                             "http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        m_variables.emplace_back(name, std::nullopt);
    }
}

} // namespace qv::test
