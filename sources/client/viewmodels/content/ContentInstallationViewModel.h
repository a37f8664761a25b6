#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace qv::cloud::client {

/// The dialog in which the user points at the folder of a content library. Lives on the GUI thread.
class ContentInstallationViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LocationValidity error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY productNameChanged)

public:
    enum LocationValidity
    {
        /// Also before any folder was checked.
        Valid,
        /// The folder holds libraries, but not this product's.
        WrongLibrary,
        /// The folder is missing or holds no library.
        Invalid,
    };
    Q_ENUM(LocationValidity)

    LocationValidity error() const { return m_error; }
    QString productName() const { return m_productName; }

    void setError(LocationValidity error);
    void setProductName(QString const& productName);

Q_SIGNALS:
    void errorChanged(qv::cloud::client::ContentInstallationViewModel::LocationValidity error);
    void productNameChanged(QString const& productName);
    void validateLibraryPathWithUpid(QString const& upid, QUrl const& path);
    void installLibraryByUpid(qv::commons::UPID const& upid, QString const& path, bool isAddLibrary);

public Q_SLOTS:
    /// `error` holds the answer when this returns.
    void validatePathForUpid(QString const& upid, QUrl const& path);
    /// `isAddLibrary` is false for a library that is located or repaired.
    void addLibraryByUpid(QString const& upid, QUrl const& path, bool isAddLibrary);

private:
    LocationValidity m_error = Valid;
    QString m_productName;
};

} // namespace qv::cloud::client
