#include "uret/queue/JsonFile.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace qv::uret {

JsonValue readJson(std::istream& stream)
{
    std::error_code error;
    auto value = JsonValue::parse(stream, error);
    if (error) {
        throw std::runtime_error("stream: contains invalid data.");
    }
    return value;
}

JsonValue readJsonFromFile(boost::filesystem::path const& file)
{
    if (!boost::filesystem::exists(file)) {
        throw std::invalid_argument("file: " + file.string() + " does not exist.");
    }
    std::ifstream stream(file.string(), std::ios::binary);
    return readJson(stream);
}

void writeJsonToFile(boost::filesystem::path const& file, JsonValue const& value)
{
    if (!file.has_root_directory()) {
        throw std::invalid_argument(file.string() + " is not a valid filename.");
    }
    std::ofstream(file.string(), std::ios::binary) << value.serialize();
}

} // namespace qv::uret
