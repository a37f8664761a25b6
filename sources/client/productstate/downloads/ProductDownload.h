#pragma once

#include "client/cloud/ProductDownloadInfo.h"
#include "client/common/MetaTypes.h"

#include <QCoreApplication>
#include <QObject>
#include <QSharedDataPointer>
#include <QString>
#include <QVector>

#include <cstdint>

namespace qv::cloud::client {

struct ProductDownloadData;

/// One download that the user can start, and how far it has got. Implicitly shared: a copy is cheap, and no setter
/// changes any other copy.
class ProductDownload
{
    Q_GADGET
    Q_DECLARE_TR_FUNCTIONS(qv::cloud::client::ProductDownload)

public:
    /// An empty download has the type 0.
    enum eType : int
    {
        FullProduct = 1,
        Update,
        Player,
        Content,
    };
    Q_ENUM(eType)

    enum eState : int
    {
        /// Available, but not queued; also after a cancel.
        Idle,
        Queued,
        Active,
        /// The network is in trouble, and the download keeps trying.
        Problem,
        Failed,
        /// Downloaded or on an install medium: ready to install.
        Complete,
        Paused,
    };
    Q_ENUM(eState)

    using Files = QVector<ProductDownloadInfo::File>;

    ProductDownload();
    ProductDownload(commons::DownloadID const& downloadId, commons::UPID const& upid, eType type, QString const& name,
                    commons::VersionNumber const& version, QString const& releaseDate, QString const& info,
                    eState state);
    ProductDownload(ProductDownload const& other);
    ProductDownload& operator=(ProductDownload const& other);
    ~ProductDownload();

    /// For a product on an install medium, the same bytes as its UPID.
    commons::DownloadID downloadId() const;
    commons::UPID upid() const;
    eType type() const;
    QString name() const;
    /// The name, which for a player is followed by "Player".
    QString displayName() const;
    QString info() const;
    QString releaseDate() const;
    commons::VersionNumber version() const;
    /// For the update of a product on an install medium, the version on the medium. Otherwise null.
    commons::VersionNumber baseVersion() const;
    std::int64_t fileSize() const;
    /// -1 while there is no estimate.
    std::int64_t remainingSeconds() const;
    std::uint64_t remainingBytes() const;
    /// From 0 to 1.
    float progress() const;
    eState state() const;
    Files files() const;
    QString failureReason() const;
    QString actualPathToDownloadedFile() const;
    bool hasLocalInstallMedia() const;
    QString installMediumPath() const;
    /// The name of the bundle that the medium carries.
    QString installMediumName() const;
    bool osx1015HddWorkaround() const;

    void setName(QString const& name);
    void setBaseVersion(commons::VersionNumber const& version);
    void setFileSize(std::int64_t bytes);
    void setRemainingSeconds(std::int64_t seconds);
    void setRemainingBytes(std::uint64_t bytes);
    void setProgress(float progress);
    void setState(eState state);
    void setFiles(Files const& files);
    void setFailureReason(QString const& reason);
    void setActualPathToDownloadedFile(QString const& path);
    void setHasLocalInstallMedia(bool onMedium);
    void setInstallMediumPath(QString const& path);
    void setInstallMediumName(QString const& name);
    void setOsx1015HddWorkaround(bool needed);

    /// Compares everything but `osx1015HddWorkaround`.
    friend bool operator==(ProductDownload const& left, ProductDownload const& right);

private:
    QSharedDataPointer<ProductDownloadData> m_data;
};

/// For log lines.
QString toQString(ProductDownload::eType type);
QString toQString(ProductDownload const& download);

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductDownload)
