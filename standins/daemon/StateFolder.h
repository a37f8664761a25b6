#pragma once

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>
#include <vector>

namespace standins::daemon {

/// All that the stand-in daemon remembers, as plain files that another process can read while it runs:
///
/// - "session.json": `{"signedIn": true, "username": "..."}`, written before the log-in or log-out is answered;
/// - "accounts.json": user names and their passwords, put there by a test. Without it every log-in succeeds that has
///   a user name and a password;
/// - "requests.log": the kind of each request, such as "login_request", one a line and never its contents;
/// - "faults.log": each breach of the protocol by a client, one a line;
/// - "daemon.pid": the process id of the program, while it runs.
///
/// Safe to use from any thread. Throws `std::exception` for a file that cannot be written or understood.
class StateFolder
{
public:
    /// Creates the folder when it is missing.
    explicit StateFolder(boost::filesystem::path const& folder);

    /// The folder that the root's installation file names, or else one beside that file.
    [[nodiscard]] static StateFolder installed();

    /// Writes the root's installation file, so that a client starts `program`, which then finds this folder.
    void install(boost::filesystem::path const& program) const;

    [[nodiscard]] std::optional<std::string> signedInUser() const;
    void setSignedInUser(std::optional<std::string> const& username) const;

    [[nodiscard]] bool accepts(std::string const& username, std::string const& password) const;

    void noteRequest(std::string const& kind) const;
    void noteFault(std::string const& fault) const;
    [[nodiscard]] std::vector<std::string> faults() const;

    [[nodiscard]] std::optional<int> processId() const;
    void setProcessId(std::optional<int> id) const;

private:
    boost::filesystem::path m_folder;
};

} // namespace standins::daemon
