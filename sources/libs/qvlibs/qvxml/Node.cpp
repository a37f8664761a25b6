/*
 * Reads and edits a DOM element through a pointer that the handle does not own; new children
 * belong to the element's document. Names and texts pass through `toXerces` on the way in and
 * `fromXerces` on the way out. Calls on a null node return early with an empty or false result, so
 * look-ups can be chained and checked once at the end.
 */
#include "libs/qvlibs/qvxml/Node.h"

#include "libs/qvlibs/qvxml/Runtime.h"

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <utility>

namespace QV::XML {

using detail::fromXerces;
using detail::toXerces;
using xercesc::DOMElement;
using xercesc::DOMNode;

namespace {

// The search includes `element` itself, so callers pass the first candidate. Whole tag names are
// compared, with any prefix.
DOMElement* findFrom(DOMElement* element, std::string_view name)
{
    auto const wanted = toXerces(name);
    while (element != nullptr && element->getTagName() != wanted) {
        element = element->getNextElementSibling();
    }
    return element;
}

bool isText(DOMNode const& node)
{
    return node.getNodeType() == DOMNode::TEXT_NODE || node.getNodeType() == DOMNode::CDATA_SECTION_NODE;
}

/// A reader may drop a text of blanks, tabs and line feeds alone as the indentation between elements, though not from a
/// CDATA section. A carriage return is written as a reference, which no reader takes for indentation.
bool isBlank(detail::XercesString const& text)
{
    // Also true for an empty text, which `setContent` rules out before asking.
    return std::ranges::all_of(text, [](XMLCh unit) { return unit == u' ' || unit == u'\t' || unit == u'\n'; });
}

} // namespace

Node::Node(DOMElement* element)
    : m_element(element)
{
}

std::string Node::getName() const
{
    return isNull() ? std::string() : fromXerces(m_element->getTagName());
}

bool Node::addAttribute(std::string_view name, std::string_view value)
{
    if (isNull()) {
        return false;
    }
    try {
        m_element->setAttribute(toXerces(name).c_str(), toXerces(value).c_str());
        return true;
    } catch (xercesc::DOMException const&) {
        return false;
    }
}

bool Node::getAttribute(std::string_view name, std::string& value) const
{
    // The attribute node tells an absent attribute from an empty one; `getAttribute` of the DOM
    // gives an empty string for both.
    auto const* const attribute = isNull() ? nullptr : m_element->getAttributeNode(toXerces(name).c_str());
    if (attribute == nullptr) {
        return false;
    }
    value = fromXerces(attribute->getValue());
    return true;
}

bool Node::setContent(std::string_view text)
{
    if (isNull()) {
        return false;
    }
    for (auto* next = m_element->getFirstChild(); next != nullptr;) {
        // The next sibling is fetched before the child goes, since a removed node no longer leads
        // to it.
        if (auto* const child = std::exchange(next, next->getNextSibling()); isText(*child)) {
            // Removing only detaches the node; `release` hands its memory back to the document.
            m_element->removeChild(child)->release();
        }
    }
    // The new text goes before the child elements: "x", a child and "y", set to "z", become "z"
    // and the child. An empty text leaves no text node at all.
    if (auto const content = toXerces(text); !content.empty()) {
        auto& document = *m_element->getOwnerDocument();
        m_element->insertBefore(isBlank(content) ? static_cast<DOMNode*>(document.createCDATASection(content.c_str()))
                                                 : document.createTextNode(content.c_str()),
                                m_element->getFirstChild());
    }
    return true;
}

bool Node::setContent(Atom const& content)
{
    return setContent(content.getString());
}

std::string Node::getContent() const
{
    std::string text;
    // Text around child elements is joined: "x", a child and "y" give "xy". Indentation between
    // child elements counts as text too.
    for (auto const* child = isNull() ? nullptr : m_element->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (isText(*child)) {
            text += fromXerces(child->getNodeValue());
        }
    }
    return text;
}

Node Node::addChild(std::string_view name)
{
    if (isNull()) {
        return {};
    }
    try {
        // A name that XML rejects throws here, before anything is attached, so the tree stays
        // unchanged.
        auto* const child = m_element->getOwnerDocument()->createElement(toXerces(name).c_str());
        m_element->appendChild(child);
        return Node(child);
    } catch (xercesc::DOMException const&) {
        return {};
    }
}

Node Node::getFirstChild(std::string_view name) const
{
    return isNull() ? Node() : Node(findFrom(m_element->getFirstElementChild(), name));
}

Node Node::getNextSibling(std::string_view name) const
{
    return isNull() ? Node() : Node(findFrom(m_element->getNextElementSibling(), name));
}

Node Node::getParent() const
{
    auto* const parent = isNull() ? nullptr : m_element->getParentNode();
    // The document element's parent is the document node, which is no element and must not be cast
    // to one.
    bool const isElement = parent != nullptr && parent->getNodeType() == DOMNode::ELEMENT_NODE;
    return isElement ? Node(static_cast<DOMElement*>(parent)) : Node();
}

} // namespace QV::XML
