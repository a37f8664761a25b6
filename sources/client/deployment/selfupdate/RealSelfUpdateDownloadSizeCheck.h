#pragma once

#include "client/deployment/selfupdate/SelfUpdateDownloadSizeCheck.h"

#include <cstdint>

namespace qv::cloud::client {

class DownloadEventLogger;

/// Checks the real volumes. The updater in the bundle is measured once, at construction.
class RealSelfUpdateDownloadSizeCheck final : public SelfUpdateDownloadSizeCheck
{
    Q_OBJECT

public:
    /// A failed check is reported to `logger` as a failed download.
    explicit RealSelfUpdateDownloadSizeCheck(DownloadEventLogger& logger);

    void start(ProductDownloadInfo const& info, QString const& downloadDir) override;

private:
    void fail(QString const& loggedReason, QString const& userMessage);

    std::uint64_t const m_helperToolSize;
    QString const m_handOverVolumeFolder;
    QString const m_installPath;
    DownloadEventLogger& m_logger;
};

} // namespace qv::cloud::client
