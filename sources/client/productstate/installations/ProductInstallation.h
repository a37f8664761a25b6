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

/// Whether `installation`, the last one of `download`'s product, rather than the state of `download` tells how far
/// the product has got. A complete download hands over to its installation. So does a full product's download that
/// has not been started while an installation of the product runs or has succeeded: that installation came from
/// another download, which may be gone since, as when its install medium was removed.
[[nodiscard]] bool hasReachedInstaller(ProductDownload const& download, ProductInstallation const& installation);

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductInstallation)
