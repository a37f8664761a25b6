#pragma once

#include "productdb/engine/resources/ResourceDescriptor.h"
#include "productdb/engine/resources/ResourceFinder.h"

#include <string>
#include <vector>

namespace QV::FY3 {

/// Finds a resource as a file in a tree with one folder per location level. The user's tree comes first.
class FileResourceFinder final : public ResourceFinder
{
public:
    FileResourceFinder(PA::ResourceDescriptor const& descriptor, std::string globalBaseFolder,
                       std::string userBaseFolder);

    [[nodiscard]] PA::eError getResource(std::string const& location, std::string const& name, std::string& value,
                                         bool hierarchical) override;
    [[nodiscard]] bool isValidResourceValue(std::string const& value) const override;

private:
    /// Each as its levels below a base folder, the first to try first.
    [[nodiscard]] std::vector<std::vector<std::string>> getSearchFolders(std::string const& location,
                                                                         bool hierarchical) const;

    std::string m_globalBaseFolder;
    std::string m_userBaseFolder;
    std::vector<std::string> m_extensions;
};

} // namespace QV::FY3
