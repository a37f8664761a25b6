#include "platform/detail/PropertyDocument.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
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

/// Each character reference costs the library a move of the rest of its text, so that a million of them in 5 MB hold
/// a reader for half a minute. Real preference files hold a handful: this lets each container that a reader takes hold
/// ten texts with a "<" or an "&", which are written as references.
constexpr std::size_t maximumReferences = 100'000;

/// Bounds what those moves add up to, the references of each text times its length: about a tenth of a second. It
/// lets 10,000 references stand in a text of 400 KB, and 256 in one of 16 MiB.
constexpr std::uint64_t maximumDecodingWork = std::uint64_t{1} << 32;

/// For the buffers and iterators that the library hands over.
using Allocation = std::unique_ptr<void, decltype([](void* memory) { std::free(memory); })>;

/// The markup that the library is given of a file, and what reading it costs the library.
///
/// The library only starts a tag, a comment or a CDATA section at a "<", and reads a CDATA section as text without
/// decoding it, wherever it lies between tags. Comments and processing instructions are taken out here, so that one
/// holding "<dict" cannot be read otherwise than it is counted. A CDATA section is passed on as it stands, holding no
/// container, but it is counted as the escaped text that a write makes of it, so that what is read can be written
/// again. A tag holding a "<", which no well-formed tag does, is refused, since the library might end it elsewhere
/// than here and so see a CDATA section that is not counted as one.
class MarkupReader
{
public:
    /// Nothing for markup that breaks a limit, as soon as it does, so that a hostile file costs no more than its size.
    static std::optional<std::string> read(std::string_view xml)
    {
        MarkupReader reader;
        return reader.readAll(xml) ? std::optional(std::move(reader.m_markup)) : std::nullopt;
    }

private:
    struct Section
    {
        std::string_view start;
        std::string_view end;
    };

    static constexpr Section comment{"<!--", "-->"};
    static constexpr Section instruction{"<?", "?>"};
    static constexpr Section characterData{"<![CDATA[", "]]>"};

    bool readAll(std::string_view xml)
    {
        m_markup.reserve(xml.size() + 1);
        while (!xml.empty()) {
            auto const next = std::min(xml.find('<'), xml.size());
            addText(xml.substr(0, next));
            xml.remove_prefix(next);
            if (!xml.empty() && !readConstruct(xml)) {
                return false;
            }
        }
        return endText();
    }

    /// Reads what begins at the "<" at the start of `xml`, and removes it from there.
    bool readConstruct(std::string_view& xml)
    {
        for (auto const& removed : {comment, instruction}) {
            if (xml.starts_with(removed.start)) {
                // One that is not closed runs to the end, as it does for the library.
                auto const end = xml.find(removed.end, removed.start.size());
                xml.remove_prefix(end == std::string_view::npos ? xml.size() : end + removed.end.size());
                return true;
            }
        }
        if (xml.starts_with(characterData.start)) {
            auto const end = xml.find(characterData.end, characterData.start.size());
            if (end == std::string_view::npos) {
                return false;
            }
            addCharacterData(xml.substr(characterData.start.size(), end - characterData.start.size()));
            m_markup += xml.substr(0, end + characterData.end.size());
            xml.remove_prefix(end + characterData.end.size());
            return true;
        }
        auto const length = tagLength(xml);
        if (!endText() || !length) {
            return false;
        }
        auto const tag = xml.substr(0, *length);
        if (tag.starts_with("<dict") || tag.starts_with("<array")) {
            ++m_containers;
        }
        // Attribute values may hold references too.
        m_textReferences += static_cast<std::size_t>(std::ranges::count(tag, '&'));
        m_textLength += tag.size();
        m_markup += tag;
        xml.remove_prefix(*length);
        return endText() && m_containers <= maximumContainers;
    }

    /// Through the ">" that ends the tag at the start of `xml`, one in a quoted attribute value aside.
    static std::optional<std::size_t> tagLength(std::string_view xml)
    {
        char quote = 0;
        for (std::size_t at = 1; at < xml.size(); ++at) {
            auto const character = xml[at];
            if (character == '<') {
                return std::nullopt;
            }
            if (quote != 0) {
                quote = character == quote ? 0 : quote;
            } else if (character == '"' || character == '\'') {
                quote = character;
            } else if (character == '>') {
                return at + 1;
            }
        }
        return xml.size();
    }

    /// A text runs on where a comment or an instruction was taken out. It is counted as a write makes it, which also
    /// escapes ">", so that what is read can be written again.
    void addText(std::string_view text)
    {
        auto const escaped = static_cast<std::size_t>(std::ranges::count(text, '>'));
        m_textReferences += static_cast<std::size_t>(std::ranges::count(text, '&')) + escaped;
        m_textLength += text.size() + escaped * (longestEscape - 1);
        m_markup += text;
    }

    /// Part of the text that it lies in, which a write escapes: "&lt;" for "<", say.
    void addCharacterData(std::string_view text)
    {
        auto const escaped = static_cast<std::size_t>(std::ranges::count_if(
            text, [](char character) { return character == '<' || character == '>' || character == '&'; }));
        m_textReferences += escaped;
        m_textLength += text.size() + escaped * (longestEscape - 1);
    }

    static constexpr std::size_t longestEscape = std::string_view("&amp;").size();

    /// The library moves the rest of a text for each reference that it decodes in it.
    bool endText()
    {
        m_references += m_textReferences;
        m_decodingWork += static_cast<std::uint64_t>(m_textReferences) * m_textLength;
        m_textReferences = 0;
        m_textLength = 0;
        return m_references <= maximumReferences && m_decodingWork <= maximumDecodingWork;
    }

    std::string m_markup;
    std::size_t m_containers = 0;
    std::size_t m_references = 0;
    std::uint64_t m_decodingWork = 0;
    std::size_t m_textReferences = 0;
    std::size_t m_textLength = 0;
};

/// Whether the library may read `xml` in bounded time and build a bounded tree from it. The markup also gives the
/// terminator on which the library's number and text comparisons rely.
std::optional<std::string> readableMarkup(std::string_view xml)
{
    // No XML document holds a NUL, and the library would cut a key at one and miscount a text around it.
    if (xml.empty() || xml.size() > maximumPropertyListSize || xml.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return MarkupReader::read(xml);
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
    auto const markup = readableMarkup(xml);
    if (!markup) {
        return std::nullopt;
    }
    plist_t top = nullptr;
    plist_from_xml(markup->c_str(), static_cast<std::uint32_t>(markup->size()), &top);

    PropertyDocument document(top);
    if (plist_get_node_type(top) != PLIST_DICT || !isShallow(top)) {
        return std::nullopt;
    }
    return document;
}

std::optional<std::string> PropertyDocument::toXml() const
{
    if (!isShallow(m_top.get())) {
        return std::nullopt;
    }
    char* text = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(m_top.get(), &text, &length);
    Allocation const ownedText(text);
    std::string xml(text, length);
    return readableMarkup(xml) ? std::optional(std::move(xml)) : std::nullopt;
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
