#include "platform/detail/PropertyDocument.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace qv::platform::detail {

namespace {

/// The library frees and writes a tree by recursion, so unbounded nesting would overflow the stack.
constexpr std::size_t maximumContainers = 10'000;

/// For the buffers and iterators that the library hands over.
using Allocation = std::unique_ptr<void, decltype([](void* memory) { std::free(memory); })>;

std::size_t countOccurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool isSafeToParse(std::string_view xml)
{
    return !xml.empty() && xml.size() <= std::numeric_limits<std::uint32_t>::max()
           && countOccurrences(xml, "<array") + countOccurrences(xml, "<dict") <= maximumContainers;
}

bool holdsNul(std::string const& text)
{
    return text.find('\0') != std::string::npos;
}

std::string readString(plist_t node)
{
    std::uint64_t length = 0;
    auto const* text = plist_get_string_ptr(node, &length);
    return text ? std::string(text, length) : std::string();
}

std::optional<PropertyValue> readStringList(plist_t array)
{
    StringList list;
    for (std::uint32_t index = 0, size = plist_array_get_size(array); index < size; ++index) {
        auto const item = plist_array_get_item(array, index);
        if (plist_get_node_type(item) != PLIST_STRING) {
            return std::nullopt;
        }
        list.push_back(readString(item));
    }
    return list;
}

std::optional<PropertyValue> readValue(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING:
        return readString(node);
    case PLIST_UINT: {
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        return static_cast<std::int64_t>(bits);
    }
    case PLIST_BOOLEAN:
        return plist_bool_val_is_true(node) != 0;
    case PLIST_ARRAY:
        return readStringList(node);
    case PLIST_DATA: {
        std::uint64_t length = 0;
        auto const* bytes = plist_get_data_ptr(node, &length);
        return Data(bytes, bytes + length);
    }
    default:
        return std::nullopt;
    }
}

/// Each gives a new node, or null for a value that cannot be stored.
struct NodeMaker
{
    plist_t operator()(std::string const& text) const
    {
        return holdsNul(text) ? nullptr : plist_new_string(text.c_str());
    }

    plist_t operator()(std::int64_t number) const { return plist_new_uint(static_cast<std::uint64_t>(number)); }

    plist_t operator()(bool flag) const { return plist_new_bool(flag); }

    plist_t operator()(StringList const& list) const
    {
        if (std::ranges::any_of(list, holdsNul)) {
            return nullptr;
        }
        auto const array = plist_new_array();
        for (auto const& text : list) {
            plist_array_append_item(array, plist_new_string(text.c_str()));
        }
        return array;
    }

    plist_t operator()(Data const& bytes) const
    {
        return plist_new_data(bytes.empty() ? "" : reinterpret_cast<char const*>(bytes.data()), bytes.size());
    }
};

} // namespace

void PropertyDocument::FreeNode::operator()(void* node) const
{
    plist_free(node);
}

PropertyDocument::PropertyDocument()
    : m_top(plist_new_dict())
{
}

PropertyDocument::PropertyDocument(void* top)
    : m_top(top)
{
}

std::optional<PropertyDocument> PropertyDocument::parse(std::string_view xml)
{
    if (!isSafeToParse(xml)) {
        return std::nullopt;
    }
    // The parser's number and text comparisons rely on a terminator.
    std::string const terminated(xml);
    plist_t top = nullptr;
    plist_from_xml(terminated.c_str(), static_cast<std::uint32_t>(terminated.size()), &top);

    PropertyDocument document(top);
    if (plist_get_node_type(top) != PLIST_DICT) {
        return std::nullopt;
    }
    return document;
}

std::string PropertyDocument::toXml() const
{
    char* text = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(m_top.get(), &text, &length);
    Allocation const ownedText(text);
    return {text, length};
}

PropertyMap PropertyDocument::values() const
{
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(m_top.get(), &iterator);
    Allocation const ownedIterator(iterator);

    PropertyMap properties;
    for (;;) {
        char* key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(m_top.get(), iterator, &key, &node);
        Allocation const ownedKey(key);
        if (!key || !node) {
            return properties;
        }
        if (auto value = readValue(node)) {
            properties.emplace(key, std::move(*value));
        }
    }
}

bool PropertyDocument::set(std::string const& key, PropertyValue const& value)
{
    auto const node = holdsNul(key) ? nullptr : std::visit(NodeMaker{}, value);
    if (node) {
        plist_dict_set_item(m_top.get(), key.c_str(), node);
    }
    return node != nullptr;
}

bool PropertyDocument::remove(std::string const& key)
{
    if (holdsNul(key) || !plist_dict_get_item(m_top.get(), key.c_str())) {
        return false;
    }
    plist_dict_remove_item(m_top.get(), key.c_str());
    return true;
}

} // namespace qv::platform::detail
