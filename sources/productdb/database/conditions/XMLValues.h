#pragma once

#include "libs/commons/UPID.h"
#include "libs/qvlibs/qvxml/OutArchive.h"
#include "productdb/database/conditions/VersionText.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

/// How product-information files spell numbers, versions and identifiers.
namespace QV::FY3 {

// The number has to make up the whole text and fit 32 bits.
[[nodiscard]] std::optional<unsigned int> parseUnsigned(std::string_view text, int base = 10);
[[nodiscard]] std::optional<int> parseSigned(std::string_view text);

/// The null UPID for a text that is none.
[[nodiscard]] qv::commons::UPID parseUPID(std::string_view text);

/// Whether the attribute is present and equals `expected`, ignoring letter case.
[[nodiscard]] bool attributeEquals(pugi::xml_node const& node, char const* name, std::string_view expected);

/// Adds nothing for the null version.
void addVersionAttribute(QV::XML::Node& node, std::string_view name, qv::commons::VersionNumber const& version);

/// Adds a child element and calls `fill` while the archive stands on it. False when the child cannot be made.
bool writeChild(QV::XML::OutArchive& archive, std::string_view name, std::invocable auto const& fill)
{
    if (!archive.toChildInternal(name)) {
        return false;
    }
    fill();
    archive.endChild();
    return true;
}

/// Adds a child element that holds a text, a number or a value that writes itself.
bool writeValue(QV::XML::OutArchive& archive, std::string_view name, auto const& value)
{
    return writeChild(archive, name, [&] { value >> archive; });
}

/// Adds a child element with the text, unless that is empty.
void writeNonEmpty(QV::XML::OutArchive& archive, std::string_view name, std::string const& text);

} // namespace QV::FY3
