#include "platform/detail/PropertyDocument.h"

#include <plist/plist.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace qv::platform::detail {

namespace {

/// The library frees a tree by recursion, also one that it has read in part, so the containers that it may build must
/// be bounded before it reads. Preference files hold a few dozen.
constexpr std::size_t maximumContainers = 10'000;

/// Real preferences nest a few levels: a dictionary of lists of dictionaries, say. This is far above that, and keeps
/// the written file, in which every line is indented by its depth, within a small multiple of what was read.
constexpr std::size_t maximumDepth = 64;

/// For the buffers and iterators that the library hands over.
using Allocation = std::unique_ptr<void, decltype([](void* memory) { std::free(memory); })>;

/// Text that the library reads as text alone, from its start to the end of the section.
struct UnparsedSection
{
    std::string_view start;
    std::string_view end;
    bool isText;
};

constexpr std::array unparsedSections{
    UnparsedSection{"<!--", "-->", false},
    UnparsedSection{"<![CDATA[", "]]>", true},
    UnparsedSection{"<?", "?>", false},
};

void appendEscaped(std::string& markup, std::string_view text)
{
    for (auto const character : text) {
        switch (character) {
        case '<':
            markup += "&lt;";
            break;
        case '&':
            markup += "&amp;";
            break;
        default:
            markup += character;
        }
    }
}

/// `xml` without its comments and processing instructions, and with its CDATA sections as escaped text, which the
/// library reads as it reads the sections. A comment or a CDATA section can hold "<dict" as text; here every one that
/// is left may open a container. A section that is not closed runs to the end, as it does for the library.
std::string plainMarkup(std::string_view xml)
{
    std::string markup;
    markup.reserve(xml.size());
    while (!xml.empty()) {
        auto const next = xml.find('<');
        markup += xml.substr(0, next);
        if (next == std::string_view::npos) {
            break;
        }
        xml.remove_prefix(next);
        auto const section = std::ranges::find_if(
            unparsedSections, [&](UnparsedSection const& candidate) { return xml.starts_with(candidate.start); });
        if (section == unparsedSections.end()) {
            markup += '<';
            xml.remove_prefix(1);
            continue;
        }
        xml.remove_prefix(section->start.size());
        auto const end = xml.find(section->end);
        if (section->isText) {
            appendEscaped(markup, xml.substr(0, end));
        }
        xml.remove_prefix(end == std::string_view::npos ? xml.size() : end + section->end.size());
    }
    return markup;
}

std::size_t countOccurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool fitsTheLibrary(std::string_view xml)
{
    return !xml.empty() && xml.size() <= std::numeric_limits<std::uint32_t>::max();
}

bool isContainer(plist_t node)
{
    auto const type = plist_get_node_type(node);
    return type == PLIST_DICT || type == PLIST_ARRAY;
}

/// The dictionaries and lists right inside `container`.
std::vector<plist_t> containersIn(plist_t container)
{
    std::vector<plist_t> children;
    if (plist_get_node_type(container) == PLIST_ARRAY) {
        for (std::uint32_t index = 0, size = plist_array_get_size(container); index < size; ++index) {
            children.push_back(plist_array_get_item(container, index));
        }
    } else {
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(container, &iterator);
        Allocation const ownedIterator(iterator);
        for (;;) {
            char* key = nullptr;
            plist_t node = nullptr;
            plist_dict_next_item(container, iterator, &key, &node);
            Allocation const ownedKey(key);
            if (!node) {
                break;
            }
            children.push_back(node);
        }
    }
    std::erase_if(children, [](plist_t node) { return !isContainer(node); });
    return children;
}

/// Whether no container lies deeper than `maximumDepth`, the top being at depth 1.
bool isShallow(plist_t top)
{
    std::vector<std::pair<plist_t, std::size_t>> pending{{top, 1}};
    while (!pending.empty()) {
        auto const [container, depth] = pending.back();
        pending.pop_back();
        if (depth > maximumDepth) {
            return false;
        }
        for (auto const child : containersIn(container)) {
            pending.emplace_back(child, depth + 1);
        }
    }
    return true;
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
    if (!fitsTheLibrary(xml)) {
        return std::nullopt;
    }
    // Also gives the terminator on which the library's number and text comparisons rely.
    auto const markup = plainMarkup(xml);
    if (!fitsTheLibrary(markup)
        || countOccurrences(markup, "<array") + countOccurrences(markup, "<dict") > maximumContainers) {
        return std::nullopt;
    }
    plist_t top = nullptr;
    plist_from_xml(markup.c_str(), static_cast<std::uint32_t>(markup.size()), &top);

    PropertyDocument document(top);
    if (plist_get_node_type(top) != PLIST_DICT || !isShallow(top)) {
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
