#pragma once

#include "libs/qvlibs/qvxml/Node.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace QV::XML {

/// Reads a tree of elements below a node, standing on one current element:
///
///     for (bool found = archive.toChildInternal("name"); found; found = archive.toNextChildInternal("name")) {
///         archive >> name;
///         archive.endChild();
///     }
class InArchive final
{
public:
    explicit InArchive(Node const& top);

    [[nodiscard]] Node& getNode() { return m_current; }

    /// Makes the first child of that name current. False, with nothing changed, when there is none.
    [[nodiscard]] bool toChildInternal(std::string_view name);

    /// The same for the next child of that name after the one that `endChild` has just left.
    [[nodiscard]] bool toNextChildInternal(std::string_view name);

    /// Makes the parent current again; does nothing at the top.
    void endChild();

private:
    bool enter(Node const& child);

    Node m_current;
    Node m_left;
    std::size_t m_depth = 0;
};

/// Reads the text of the current element.
bool operator>>(InArchive& archive, std::string& text);

} // namespace QV::XML
