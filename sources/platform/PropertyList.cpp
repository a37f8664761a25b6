#include "platform/PropertyList.h"

#include "platform/detail/PropertyDocument.h"

namespace qv::platform {

std::optional<PropertyMap> parsePropertyList(std::string_view xml)
{
    auto const document = detail::PropertyDocument::parse(xml);
    return document ? std::optional(document->values()) : std::nullopt;
}

std::optional<std::string> toPropertyList(PropertyMap const& properties)
{
    detail::PropertyDocument document;
    for (auto const& [key, value] : properties) {
        if (!document.set(key, value)) {
            return std::nullopt;
        }
    }
    return document.toXml();
}

} // namespace qv::platform
