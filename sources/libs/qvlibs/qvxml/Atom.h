#pragma once

#include <string>
#include <utility>

namespace QV::XML {

/// The text content of an element.
class Atom final
{
public:
    void setString(std::string text) { m_text = std::move(text); }
    [[nodiscard]] std::string const& getString() const { return m_text; }

private:
    std::string m_text;
};

} // namespace QV::XML
