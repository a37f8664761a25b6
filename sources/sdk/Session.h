#pragma once

#include <memory>
#include <string>

namespace qv::cloud::sdk {

/// A handle to the tokens of one log-in. Copies share them, so a refresh made through one copy serves all.
/// The tokens may be read from any thread; assigning to a handle needs the caller's own lock.
class Session
{
public:
    class Impl;

    /// A session without tokens: nobody is signed in.
    Session();
    Session(std::string accessToken, std::string refreshToken);

    // Moving copies, so that no handle is ever left without a state.
    Session(Session const&) = default;
    Session& operator=(Session const&) = default;

    /// Blocks while the session is being refreshed.
    [[nodiscard]] std::string accessToken() const;
    [[nodiscard]] std::string refreshToken() const;

    /// The shared state, for the request tasks that refresh it.
    [[nodiscard]] Impl& impl() const { return *m_impl; }

private:
    std::shared_ptr<Impl> m_impl;
};

} // namespace qv::cloud::sdk
