#pragma once

#include "client/productstate/installations/InstallableArtifact.h"

namespace qv::cloud::client {

/// The last installation job of a product, and what became of it.
struct ProductInstallation
{
    enum class Status
    {
        None,
        Queued,
        Active,
        Success,
        Failed,
    };

    enum class Kind
    {
        /// A job of the installer queue.
        Installer,
        /// A content library that the user added or located.
        ContentLibrary,
    };

    InstallableArtifact artifact{};
    Status status = Status::None;
    /// Meaningful while active.
    float progress = 0;
    /// The user's message of the last failure.
    QString error{};
    Kind kind = Kind::Installer;

    friend bool operator==(ProductInstallation const&, ProductInstallation const&) = default;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductInstallation)
