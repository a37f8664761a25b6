#include "client/deployment/download/MetalinkCheck.h"

#include <pugixml.hpp>

namespace qv::cloud::client {
namespace {

// By local names and at any depth, because the two versions of the format differ in namespace and nesting.
constexpr auto files = "//*[local-name() = 'file']";
constexpr auto unverifiableFile = "//*[local-name() = 'file']"
                                  "[not(.//*[local-name() = 'hash'][normalize-space()])]"
                                  "[.//*[local-name() = 'url' or local-name() = 'metaurl']"
                                  "[not(starts-with(translate(normalize-space(), 'HTPS', 'htps'), 'https://'))]]";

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

} // namespace qv::cloud::client
