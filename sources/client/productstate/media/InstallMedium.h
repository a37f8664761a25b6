#pragma once

#include "client/common/LogMessage.h"
#include "client/productstate/downloads/ProductDownloadKey.h"
#include "client/productstate/media/IVolumeMonitor.h"

#include <QCoreApplication>
#include <QSet>

#include <optional>

namespace qv::cloud::client {

class IEasyPAL;

/// A medium whose bundle the product library knows: what it offers, and what the user is told about it.
class InstallMedium
{
    Q_DECLARE_TR_FUNCTIONS(qv::cloud::client::AvailableDownloadsConnector)

public:
    /// Nothing for a medium whose bundle the library cannot name.
    [[nodiscard]] static std::optional<InstallMedium> recognise(MediaDescriptorInfo const& info, IEasyPAL const& pal);

    /// The products that can be installed from it, as downloads that are complete already.
    [[nodiscard]] ProductDownloadBatch downloads(QSet<commons::UPID> const& installed) const;

    [[nodiscard]] LogMessage detectionMessage() const;
    [[nodiscard]] LogMessage removalMessage() const;

private:
    InstallMedium(MediaDescriptorInfo info, IEasyPAL const& pal, QString name);

    /// The application and plug-in installers of some bundles do not run on a system without 32-bit support.
    [[nodiscard]] bool offersOnlyContent() const;
    [[nodiscard]] ProductDownload toDownload(MediaDescriptor::Artifact const& artifact, QString const& file) const;

    MediaDescriptorInfo m_info;
    IEasyPAL const& m_pal;
    QString m_name;
    bool m_needsHddWorkaround;
};

} // namespace qv::cloud::client
