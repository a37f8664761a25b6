#pragma once

#include "libs/qvlibs/qvxml/Atom.h"

#include <xercesc/util/XercesDefs.hpp>

#include <string>
#include <string_view>

namespace XERCES_CPP_NAMESPACE {
class DOMElement;
}

namespace QV::XML {

/// A handle on one element of a `Document`, good until that document is destroyed or replaced. Texts are UTF-8;
/// characters that XML cannot hold are left out when they are set. Every operation on a null node fails.
class Node final
{
public:
    Node() = default;

    [[nodiscard]] bool isNull() const { return m_element == nullptr; }
    [[nodiscard]] std::string getName() const;

    /// Sets the attribute, replacing an earlier value.
    bool addAttribute(std::string_view name, std::string_view value);

    /// False, with `value` untouched, when the attribute is absent.
    bool getAttribute(std::string_view name, std::string& value) const;

    /// Replaces the element's own text; child elements stay. A text of blanks, tabs and line feeds alone goes into a
    /// CDATA section, so that no reader takes it for indentation.
    bool setContent(std::string_view text);
    bool setContent(Atom const& content);

    /// The element's own text, without that of child elements.
    [[nodiscard]] std::string getContent() const;

    // Each gives a null node when there is no such element or it cannot be made.
    [[nodiscard]] Node addChild(std::string_view name);
    [[nodiscard]] Node getFirstChild(std::string_view name) const;
    [[nodiscard]] Node getNextSibling(std::string_view name) const;
    [[nodiscard]] Node getParent() const;

private:
    friend class Document;

    explicit Node(xercesc::DOMElement* element);

    xercesc::DOMElement* m_element = nullptr;
};

} // namespace QV::XML
