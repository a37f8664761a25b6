#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace qv::cloud::client {

/// The dialog in which the user points at the folders that one product has moved to. Each error text is empty while its
/// folder is acceptable, and is up to date when a request for validation returns. Lives on the GUI thread.
class ProductRelocationViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString contentError READ contentError WRITE setContentError NOTIFY contentErrorChanged)
    Q_PROPERTY(QString installError READ installError WRITE setInstallError NOTIFY installErrorChanged)
    Q_PROPERTY(QString vstError READ vstError WRITE setVstError NOTIFY vstErrorChanged)
    Q_PROPERTY(QString vst64Error READ vst64Error WRITE setVst64Error NOTIFY vst64ErrorChanged)

public:
    QString contentError() const { return m_contentError; }
    QString installError() const { return m_installError; }
    QString vstError() const { return m_vstError; }
    QString vst64Error() const { return m_vst64Error; }

    void setContentError(QString const& error);
    void setInstallError(QString const& error);
    void setVstError(QString const& error);
    void setVst64Error(QString const& error);

Q_SIGNALS:
    void contentErrorChanged(QString const& error);
    void installErrorChanged(QString const& error);
    void vstErrorChanged(QString const& error);
    void vst64ErrorChanged(QString const& error);
    void relocateProductRequested(qv::commons::UPID const& upid, QUrl const& contentDir, QUrl const& installDir,
                                  QUrl const& installDirVst, QUrl const& installDirVst64);
    void libraryPathValidationRequested(QString const& upid, QUrl const& path);
    void installPathValidationRequested(QString const& upid, QUrl const& path);
    void vstPathValidationRequested(QString const& upid, QUrl const& path, QUrl const& vst64Path);
    void vst64PathValidationRequested(QString const& upid, QUrl const& path, QUrl const& vstPath);

public Q_SLOTS:
    /// The outcome arrives as a message in the window's banner.
    void relocateProduct(QString const& upid, QUrl const& contentDir, QUrl const& installDir, QUrl const& installDirVst,
                         QUrl const& installDirVst64);
    void requestLibraryPathValidation(QString const& upid, QUrl const& path);
    void requestInstallPathValidation(QString const& upid, QUrl const& path);
    /// The last argument of these two is the folder chosen for the other kind of plug-in, which has to differ.
    void requestVstPathValidation(QString const& upid, QUrl const& path, QUrl const& vst64Path);
    void requestVst64PathValidation(QString const& upid, QUrl const& path, QUrl const& vstPath);
    void resetErrors();

private:
    QString m_contentError;
    QString m_installError;
    QString m_vstError;
    QString m_vst64Error;
};

} // namespace qv::cloud::client
