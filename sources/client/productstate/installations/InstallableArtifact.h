#pragma once

#include "client/productstate/downloads/ProductDownload.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qv::cloud::client {

struct EventContext;

/// One job for the installer: a finished download, or a content library that the user points at.
struct InstallableArtifact
{
    commons::UPID upid{};
    /// The download's display name.
    QString name{};
    /// `Content` stands for a content library.
    ProductDownload::eType type{};
    commons::VersionNumber version{};
    std::uint64_t size = 0;
    /// The file is not ours, but on an install medium or the user's own, and is never deleted.
    bool hasLocalInstallMedia = false;
    bool osx1015HddWorkaround = false;
    /// The installer file, or the folder of the content library.
    QString path{};
    /// Never null in a job that is given to the installer queue.
    std::shared_ptr<EventContext> eventContext{};
    /// The volume of the install medium that holds the installer file; empty for any other job.
    QString installMediumPath{};
};

/// Neither looks at `osx1015HddWorkaround`, `eventContext` or `installMediumPath`.
bool operator==(InstallableArtifact const& left, InstallableArtifact const& right);
bool operator<(InstallableArtifact const& left, InstallableArtifact const& right);

/// The job that installs a completed download.
[[nodiscard]] InstallableArtifact toInstallableArtifact(ProductDownload const& download,
                                                        std::shared_ptr<EventContext> eventContext);

/// For log lines.
QString toQString(InstallableArtifact const& artifact);

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::InstallableArtifact)
