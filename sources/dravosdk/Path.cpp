#include "dravosdk/Path.h"

#include "dravosdk/Exception.h"
#include "platform/Root.h"
#include "platform/files/Files.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace dravo::path {
namespace {

std::string getStringForKey(nlohmann::json const& document, std::string const& key)
{
    auto const value = document.find(key);
    if (value == document.end()) {
        throw Exception("path::getStringForKey(): Can't find key '" + key + "'.");
    }
    if (!value->is_string()) {
        throw Exception("path::getStringForKey(): Value for key '" + key + "' is not a string.");
    }
    return value->get<std::string>();
}

} // namespace

std::string homeDir()
{
    if (!std::getenv("HOME")) {
        throw Exception("dravo::path::homeDir(): failed to get home directory.");
    }
    return qv::platform::standardFolder(qv::platform::StandardFolder::Home).string();
}

std::string daemonSettings()
{
    return homeDir() + "/Library/Application Support/Velmora/DRAVO/install.json";
}

std::string daemonExecutable()
{
    auto const file = daemonSettings();
    auto const contents = qv::platform::readFile(file);
    if (!contents) {
        throw Exception("path::daemonExecutable(): Can't open settings file at path " + file);
    }
    return getStringForKey(nlohmann::json::parse(*contents), "path");
}

} // namespace dravo::path
