/*
 * Builds a tree depth first: a new child becomes the current element, which the text operators
 * fill until `endChild` returns to its parent.
 */
#include "libs/qvlibs/qvxml/OutArchive.h"

namespace QV::XML {

OutArchive::OutArchive(Node const& top)
    : m_current(top)
{
}

bool OutArchive::toChildInternal(std::string_view name)
{
    auto const child = m_current.addChild(name);
    if (child.isNull()) {
        return false;
    }
    m_current = child;
    ++m_depth;
    return true;
}

void OutArchive::endChild()
{
    // The starting node may have a parent of its own; the count stops the cursor from climbing
    // there.
    if (m_depth > 0) {
        m_current = m_current.getParent();
        --m_depth;
    }
}

bool operator>>(std::string const& text, OutArchive& archive)
{
    return archive.getNode().setContent(text);
}

bool operator>>(int number, OutArchive& archive)
{
    return std::to_string(number) >> archive;
}

bool operator>>(unsigned int number, OutArchive& archive)
{
    return std::to_string(number) >> archive;
}

} // namespace QV::XML
