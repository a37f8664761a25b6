#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QV::PA {

/// Says how the resources of one type are stored.
struct ResourceDescriptor
{
    enum eStorageType : std::uint32_t
    {
        eStorageFiles = 0,
        eStorageDatabase = 1,
        /// A JSON file per location, with the database as its fallback.
        eStorageJSONDistDatabase = 2,
    };

    eStorageType storageType = eStorageFiles;
    std::string type;
    /// Without dots, in the order in which they are tried. For file storage only.
    std::vector<std::string> extensions;
};

} // namespace QV::PA
