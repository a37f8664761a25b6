#pragma once

#include "libs/commons/VersionNumber.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"

#include <pugixml.hpp>

#include <stdexcept>
#include <string>

namespace qv::test {

/// An element to hand to a reader, on a machine that runs macOS 10.15.
class ParsedElement
{
public:
    explicit ParsedElement(std::string const& xml)
    {
        QV::GP::SystemInfo::init();
        if (!m_document.load_string(xml.c_str())) {
            throw std::invalid_argument("not XML: " + xml);
        }
    }

    operator pugi::xml_node() const { return m_document.first_child(); }

private:
    pugi::xml_document m_document;
};

inline commons::VersionNumber operator""_v(char const* text, std::size_t size)
{
    return commons::toVersionNumber({text, size});
}

} // namespace qv::test
