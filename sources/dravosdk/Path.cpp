/*
 * Finds the daemon's program through a JSON settings file below the home folder.
 * `daemonExecutable` gets the file's path from `daemonSettings`, which builds on `homeDir`, then
 * reads the file within a size limit and returns its `path` string.
 */
#include "dravosdk/Path.h"

#include "dravosdk/Exception.h"
#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/files/RegularFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace dravo::path {
namespace {

/// The daemon's settings name its program in a few dozen bytes.
constexpr std::uint64_t maximumDaemonSettingsSize = 64 * 1024;

std::string getStringForKey(nlohmann::json const& document, std::string const& key)
{
    // For a document that is not an object, such as `[]`, `find` returns `end()`, so that too is
    // reported as a missing key.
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
    // Tests only that `HOME` exists, so an empty value passes; the folder itself comes from
    // `standardFolder`.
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
    // The file names the program that is started when the daemon does not answer.
    auto const read = qv::platform::readFileWithin(file, maximumDaemonSettingsSize, qv::platform::Writers::OursAlone);
    if (!read.contents) {
        // A refusal `too large` would appear as `: too large` in both the log and the exception,
        // while an empty one adds no text and logs nothing.
        auto const reason = read.refusal.empty() ? std::string() : ": " + read.refusal;
        if (!reason.empty()) {
            qv::platform::writeSystemLog(qv::platform::LogPriority::Warning, "Did not read " + file + reason);
        }
        throw Exception("path::daemonExecutable(): Can't open settings file at path " + file + reason);
    }
    return getStringForKey(nlohmann::json::parse(*read.contents), "path");
}

} // namespace dravo::path
