#pragma once

#include "libs/qvlibs/qvxml/Node.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace QV::XML {

/// Writes a tree of elements below a node, standing on one current element.
class OutArchive final
{
public:
    explicit OutArchive(Node const& top);

    [[nodiscard]] Node& getNode() { return m_current; }

    /// Adds a child element and makes it current. False, with nothing changed, for a name that XML does not allow.
    bool toChildInternal(std::string_view name);

    /// Makes the parent current again; does nothing at the top.
    void endChild();

private:
    Node m_current;
    std::size_t m_depth = 0;
};

// Each sets the text of the current element.
bool operator>>(std::string const& text, OutArchive& archive);
bool operator>>(int number, OutArchive& archive);
bool operator>>(unsigned int number, OutArchive& archive);

} // namespace QV::XML
