/*
 * Keeps the daemon's state as small files in one folder: JSON for the session, accounts and
 * process id, and plain logs for requests and faults. Nothing is cached, so each query reads its
 * file again and sees what another process has written. A fixed installation file records the
 * folder, which is how `installed` finds the one that `install` was called on.
 */
#include "standins/daemon/StateFolder.h"

#include "platform/Root.h"
#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <sstream>
#include <stdexcept>

#include <fcntl.h>

namespace standins::daemon {
namespace {

namespace fs = boost::filesystem;
using nlohmann::json;

constexpr auto sessionFile = "session.json";
constexpr auto accountsFile = "accounts.json";
constexpr auto requestsFile = "requests.log";
constexpr auto faultsFile = "faults.log";
constexpr auto processIdFile = "daemon.pid";

fs::path installationFile()
{
    return qv::platform::standardFolder(qv::platform::StandardFolder::UserApplicationSupport)
           / "Velmora/DRAVO/install.json";
}

/// Null when there is no such file.
json readJson(fs::path const& file)
{
    auto const contents = qv::platform::readFile(file);
    // Contents that are not valid JSON throw, unlike a missing file.
    return contents ? json::parse(*contents) : json();
}

void writeJson(fs::path const& file, json const& value)
{
    if (!qv::platform::replaceFile(file, value.dump(2) + '\n')) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

void appendLine(fs::path const& file, std::string const& line)
{
    // `O_APPEND` puts each write at the current end of the file, so several writers do not
    // overwrite each other's lines.
    auto const log =
        qv::platform::FileDescriptor::open(file, O_WRONLY | O_APPEND | O_CREAT, qv::platform::readableByAll);
    if (!log || !log.writeAll(line + '\n')) {
        throw std::runtime_error("Cannot write " + file.string());
    }
}

} // namespace

StateFolder::StateFolder(fs::path const& folder)
    : m_folder(fs::absolute(folder))
{
    fs::create_directories(m_folder);
}

StateFolder StateFolder::installed()
{
    auto const installation = readJson(installationFile());
    // `contains` is false for null as well, so a missing installation file also leads to the
    // default folder beside it.
    return StateFolder(installation.contains("state") ? fs::path(installation["state"].get<std::string>())
                                                      : installationFile().parent_path() / "state");
}

void StateFolder::install(fs::path const& program) const
{
    // A client starts the daemon without arguments, and ignores every key but "path".
    fs::create_directories(installationFile().parent_path());
    writeJson(installationFile(), {{"path", program.string()}, {"state", m_folder.string()}});
}

std::optional<std::string> StateFolder::signedInUser() const
{
    auto const session = readJson(m_folder / sessionFile);
    // No session file means that nobody has signed in yet. A file that lacks a key throws.
    if (session.is_null() || !session.at("signedIn").get<bool>()) {
        return std::nullopt;
    }
    return session.at("username").get<std::string>();
}

void StateFolder::setSignedInUser(std::optional<std::string> const& username) const
{
    // Signing out rewrites the file instead of removing it; the name counts only while `signedIn`
    // is true.
    writeJson(m_folder / sessionFile, {{"signedIn", username.has_value()}, {"username", username.value_or("")}});
}

bool StateFolder::accepts(std::string const& username, std::string const& password) const
{
    if (username.empty() || password.empty()) {
        return false;
    }
    auto const accounts = readJson(m_folder / accountsFile);
    // Without an accounts file any non-empty name and password will do. With one, the password
    // must equal the entry under that name.
    return accounts.is_null() || accounts.value(username, "") == password;
}

void StateFolder::noteRequest(std::string const& kind) const
{
    appendLine(m_folder / requestsFile, kind);
}

void StateFolder::noteFault(std::string const& fault) const
{
    appendLine(m_folder / faultsFile, fault);
}

std::vector<std::string> StateFolder::faults() const
{
    std::vector<std::string> lines;
    std::istringstream stream(qv::platform::readFile(m_folder / faultsFile).value_or(""));
    // A fault whose text contains a line break comes back as several entries.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::optional<int> StateFolder::processId() const
{
    auto const id = readJson(m_folder / processIdFile);
    return id.is_null() ? std::nullopt : std::optional(id.get<int>());
}

void StateFolder::setProcessId(std::optional<int> id) const
{
    if (id) {
        // The file holds a bare number: 4242 is written as "4242" and a line break, which
        // `processId` parses back to an int.
        writeJson(m_folder / processIdFile, *id);
    } else {
        // Removing a file that does not exist is no error, so clearing the id twice is harmless.
        fs::remove(m_folder / processIdFile);
    }
}

} // namespace standins::daemon
