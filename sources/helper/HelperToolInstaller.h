#pragma once

namespace qv::cloud::helper::detail {

/// Asks for the right to install the helper tool and blesses it, once, in its constructor.
class HelperToolInstaller
{
public:
    HelperToolInstaller();

    [[nodiscard]] bool blessed() const { return m_blessed; }

private:
    bool m_blessed;
};

} // namespace qv::cloud::helper::detail
