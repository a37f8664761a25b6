#include "client/deployment/download/MetalinkCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace qv::cloud::client {
namespace {

// By local names and at any depth, because the two versions of the format differ in namespace and nesting.
constexpr auto files = "//*[local-name() = 'file']";
constexpr auto unverifiableFile = "//*[local-name() = 'file']"
                                  "[not(.//*[local-name() = 'hash'][normalize-space()])]"
                                  "[.//*[local-name() = 'url' or local-name() = 'metaurl']"
                                  "[not(starts-with(translate(normalize-space(), 'HTPS', 'htps'), 'https://'))]]";
constexpr auto fileHashes = "//*[local-name() = 'file']//*[local-name() = 'hash']"
                            "[not(parent::*[local-name() = 'pieces'])]";

struct HashName
{
    std::string_view name;
    HashAlgorithm algorithm;
};

// The second version of the format spells them with a hyphen, the first without.
constexpr std::array hashNames{
    HashName{"sha-256", HashAlgorithm::Sha256}, HashName{"sha256", HashAlgorithm::Sha256},
    HashName{"sha-384", HashAlgorithm::Sha384}, HashName{"sha384", HashAlgorithm::Sha384},
    HashName{"sha-512", HashAlgorithm::Sha512}, HashName{"sha512", HashAlgorithm::Sha512},
};

std::string lowerCase(std::string text)
{
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::optional<aria2w::Error> reasonToRefuseMetalink(std::string_view document)
{
    pugi::xml_document xml;
    // A download is one file, and aria2c would take on every file that a metalink names, each with its hash.
    if (!xml.load_buffer(document.data(), document.size()) || xml.select_nodes(files).size() != 1) {
        return aria2w::Error::InvalidMetalink;
    }
    if (xml.select_node(unverifiableFile)) {
        return aria2w::Error::ChecksumMismatch;
    }
    return std::nullopt;
}

std::optional<FileHash> fileHashOf(std::string_view document)
{
    pugi::xml_document xml;
    if (!xml.load_buffer(document.data(), document.size())) {
        return std::nullopt;
    }
    std::optional<FileHash> strongest;
    for (auto const& node : xml.select_nodes(fileHashes)) {
        auto const hash = node.node();
        auto const type = lowerCase(hash.attribute("type").as_string());
        auto const known = std::ranges::find(hashNames, type, &HashName::name);
        auto digits = lowerCase(hash.text().as_string());
        std::erase_if(digits, [](unsigned char c) { return std::isspace(c) != 0; });
        if (known != hashNames.end() && !digits.empty() && (!strongest || strongest->algorithm < known->algorithm)) {
            strongest = FileHash{.algorithm = known->algorithm, .digits = digits};
        }
    }
    return strongest;
}

} // namespace qv::cloud::client
