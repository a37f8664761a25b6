#pragma once

#include <string>
#include <string_view>

namespace QV::GP {

namespace details {

/// Cleans UTF-8 text.
struct utf_to_utf
{
    /// A copy without invalid and incomplete sequences.
    [[nodiscard]] static std::string apply(std::string_view text);
};

} // namespace details

/// A UTF-8 text converted to another encoding; what cannot be converted is dropped.
class StringEncoding final
{
public:
    enum eEncoding
    {
        eEncodingSystem = 1, ///< The system's text encoding, which is UTF-8.
    };

    StringEncoding(std::string_view text, eEncoding encoding);

    [[nodiscard]] std::string const& str() const { return m_text; }

private:
    std::string m_text;
};

} // namespace QV::GP
