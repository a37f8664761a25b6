// The metalink that the cloud sends for a download, which aria2c follows. One that is let through names exactly one
// file, and one that aria2c can verify: it has a hash, or else comes only from servers that prove who they are. The
// hash of the file that it gives is what a copy of the download is checked against.

#include "client/deployment/download/MetalinkCheck.h"
#include "tests/fuzz/Harness.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string_view localName(pugi::xml_node const& node)
{
    std::string_view const name = node.name();
    auto const colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string trimmedLowerText(pugi::xml_node const& node)
{
    std::string text;
    for (auto const& piece : node.select_nodes(".//text()")) {
        text += piece.node().value();
    }
    // White space as XML has it, which is less than the C library's.
    auto const blank = [](char c) { return std::string_view(" \t\r\n").find(c) != std::string_view::npos; };
    text.erase(text.begin(), std::ranges::find_if_not(text, blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isVerifiable(pugi::xml_node const& file)
{
    bool hashed = false;
    bool onlySecure = true;
    for (auto const& found : file.select_nodes(".//*")) {
        auto const node = found.node();
        auto const name = localName(node);
        if (name == "hash" && !trimmedLowerText(node).empty()) {
            hashed = true;
        } else if ((name == "url" || name == "metaurl") && !trimmedLowerText(node).starts_with("https://")) {
            onlySecure = false;
        }
    }
    return hashed || onlySecure;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const document = qv::fuzz::asText(data, size);
    if (qv::cloud::client::reasonToRefuseMetalink(document)) {
        return 0;
    }
    pugi::xml_document xml;
    FUZZ_CHECK(xml.load_buffer(document.data(), document.size()));
    int files = 0;
    for (auto const& found : xml.select_nodes("//*")) {
        if (localName(found.node()) == "file") {
            FUZZ_CHECK(isVerifiable(found.node()));
            ++files;
        }
    }
    FUZZ_CHECK(files == 1);
    // What a copy is checked against: digits alone, as the hash functions write them.
    if (auto const hash = qv::cloud::client::fileHashOf(document)) {
        FUZZ_CHECK(!hash->digits.empty());
        FUZZ_CHECK(
            std::ranges::none_of(hash->digits, [](unsigned char c) { return std::isspace(c) || std::isupper(c); }));
    }
    return 0;
}
