#include "uret/queue/JsonFile.h"

#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>

#include <sstream>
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
    std::istringstream stream(platform::readFile(file).value_or(""));
    return readJson(stream);
}

void writeJsonToFile(boost::filesystem::path const& file, JsonValue const& value)
{
    if (!file.has_root_directory()) {
        throw std::invalid_argument(file.string() + " is not a valid filename.");
    }
    if (!platform::replaceFile(file, value.serialize())) {
        // The old content is of no use: a cache that stayed would have its events sent once more.
        boost::system::error_code ignored;
        boost::filesystem::resize_file(file, 0, ignored);
    }
}

} // namespace qv::uret
