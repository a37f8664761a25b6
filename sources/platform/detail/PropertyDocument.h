#pragma once

#include "platform/PropertyList.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv::platform::detail {

/// A property list whose top is a dictionary. Unlike a `PropertyMap` it keeps entries of every type, so a file can be
/// edited without losing what other writers put there.
class PropertyDocument
{
public:
    PropertyDocument();

    /// Nothing for a damaged document, and for one too large, or whose containers or references are too many or nest
    /// too deep, to be real.
    [[nodiscard]] static std::optional<PropertyDocument> parse(std::string_view xml);
    /// Nothing when the outcome would break the limits of `parse`, so that what is stored can always be read again.
    [[nodiscard]] std::optional<std::string> toXml() const;

    [[nodiscard]] PropertyMap values() const;

    /// False, with nothing changed, when the key or a string holds a NUL.
    [[nodiscard]] bool set(std::string const& key, PropertyValue const& value);
    /// Whether there was such an entry.
    bool remove(std::string const& key);

private:
    struct FreeNode
    {
        void operator()(void* node) const;
    };

    explicit PropertyDocument(void* top);

    std::unique_ptr<void, FreeNode> m_top;
};

} // namespace qv::platform::detail
