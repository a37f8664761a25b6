#include "productdb/engine/resources/JSONDistDBResourceFinder.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/database/json/Parser.h"

#include <utility>

namespace QV::FY3 {

using PA::ResourceDescriptor;

JSONDistDBResourceFinder::JSONDistDBResourceFinder(ResourceDescriptor const& descriptor,
                                                   std::string const& globalBaseFolder,
                                                   std::string const& userBaseFolder)
    : ResourceFinder(descriptor.type)
    , m_fallbackFinder({ResourceDescriptor::eStorageDatabase, descriptor.type}, globalBaseFolder)
    , m_fileFinder({ResourceDescriptor::eStorageFiles, kDistDatabaseType, {"json"}}, globalBaseFolder, userBaseFolder)
{
}

PA::eError JSONDistDBResourceFinder::getResource(std::string const& location, std::string const& name,
                                                 std::string& value, bool hierarchical)
{
    if (auto found = findInFile(location, name, hierarchical)) {
        value = std::move(*found);
        return PA::ERROR_NO_ERROR;
    }
    return m_fallbackFinder.getResource(location, name, value, hierarchical);
}

ResourceFinder::tCacheEntries JSONDistDBResourceFinder::prefetchCacheEntries()
{
    return m_fallbackFinder.prefetchCacheEntries();
}

std::optional<std::string> JSONDistDBResourceFinder::findInFile(std::string const& location, std::string const& name,
                                                                bool hierarchical)
{
    std::string path;
    JSON::Parser parser;
    if (m_fileFinder.getResource(location, type(), path, hierarchical) != PA::ERROR_NO_ERROR
        || !parser.processFile(GP::FileName(path)) || !parser.getRootObject()) {
        return std::nullopt;
    }
    auto const* const text = JSON::asText(parser.getRootObject()->find(name));
    return text ? std::optional(*text) : std::nullopt;
}

} // namespace QV::FY3
