/*
 * Moves a cursor through the elements and remembers the child left last, so that a loop can go on
 * among its siblings.
 */
#include "libs/qvlibs/qvxml/InArchive.h"

namespace QV::XML {

InArchive::InArchive(Node const& top)
    : m_current(top)
{
}

bool InArchive::toChildInternal(std::string_view name)
{
    return enter(m_current.getFirstChild(name));
}

bool InArchive::toNextChildInternal(std::string_view name)
{
    return m_left.isNull() ? toChildInternal(name) : enter(m_left.getNextSibling(name));
}

void InArchive::endChild()
{
    if (m_depth > 0) {
        m_left = m_current;
        m_current = m_current.getParent();
        --m_depth;
    }
}

bool InArchive::enter(Node const& child)
{
    if (child.isNull()) {
        return false;
    }
    m_current = child;
    // A search below the new element must start at its first child, not at a sibling from the
    // level above.
    m_left = {};
    ++m_depth;
    return true;
}

bool operator>>(InArchive& archive, std::string& text)
{
    if (archive.getNode().isNull()) {
        return false;
    }
    text = archive.getNode().getContent();
    return true;
}

} // namespace QV::XML
