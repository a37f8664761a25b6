/*
 * Moves JSON between memory and disk as whole files: a read is limited in size and parsed from
 * memory, and a write replaces the file with the serialized value. Faults in reading are thrown,
 * while a failed write only empties the file.
 */
#include "uret/queue/JsonFile.h"

#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/RegularFile.h"

#include <boost/filesystem/operations.hpp>

#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace qv::uret {

JsonValue readJson(std::istream& stream)
{
    std::error_code error;
    // This overload reports bad syntax through the code, which is turned into the one exception
    // type that callers are promised.
    auto value = JsonValue::parse(stream, error);
    if (error) {
        throw std::runtime_error("stream: contains invalid data.");
    }
    return value;
}

JsonValue readJsonFromFile(boost::filesystem::path const& file, std::uint64_t limit)
{
    auto read = platform::readFileWithin(file, limit);
    // A refused file is logged, while a missing one, normal on a first run, throws without a log
    // entry.
    if (!read.refusal.empty()) {
        auto const why = "file: " + file.string() + " not read: " + read.refusal;
        platform::writeSystemLog(platform::LogPriority::Warning, why);
        throw std::runtime_error(why);
    }
    if (!read.contents) {
        throw std::invalid_argument("file: " + file.string() + " does not exist.");
    }
    std::istringstream stream(std::move(*read.contents));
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
        // The emptied file holds no array, so the next `restoreCache` adds nothing. An error here
        // is ignored, for instance when no file exists yet.
        boost::filesystem::resize_file(file, 0, ignored);
    }
}

} // namespace qv::uret
