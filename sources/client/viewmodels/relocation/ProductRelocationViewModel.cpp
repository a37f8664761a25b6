#include "client/viewmodels/relocation/ProductRelocationViewModel.h"

#include "client/common/Notify.h"
#include "client/viewmodels/Identifiers.h"

namespace qv::cloud::client {

void ProductRelocationViewModel::setContentError(QString const& error)
{
    setAndNotify(this, m_contentError, error, &ProductRelocationViewModel::contentErrorChanged);
}

void ProductRelocationViewModel::setInstallError(QString const& error)
{
    setAndNotify(this, m_installError, error, &ProductRelocationViewModel::installErrorChanged);
}

void ProductRelocationViewModel::setVstError(QString const& error)
{
    setAndNotify(this, m_vstError, error, &ProductRelocationViewModel::vstErrorChanged);
}

void ProductRelocationViewModel::setVst64Error(QString const& error)
{
    setAndNotify(this, m_vst64Error, error, &ProductRelocationViewModel::vst64ErrorChanged);
}

void ProductRelocationViewModel::relocateProduct(QString const& upid, QUrl const& contentDir, QUrl const& installDir,
                                                 QUrl const& installDirVst, QUrl const& installDirVst64)
{
    if (auto const product = parseUpid(upid)) {
        Q_EMIT relocateProductRequested(*product, contentDir, installDir, installDirVst, installDirVst64);
    }
}

void ProductRelocationViewModel::requestLibraryPathValidation(QString const& upid, QUrl const& path)
{
    Q_EMIT libraryPathValidationRequested(upid, path);
}

void ProductRelocationViewModel::requestInstallPathValidation(QString const& upid, QUrl const& path)
{
    Q_EMIT installPathValidationRequested(upid, path);
}

void ProductRelocationViewModel::requestVstPathValidation(QString const& upid, QUrl const& path, QUrl const& vst64Path)
{
    Q_EMIT vstPathValidationRequested(upid, path, vst64Path);
}

void ProductRelocationViewModel::requestVst64PathValidation(QString const& upid, QUrl const& path, QUrl const& vstPath)
{
    Q_EMIT vst64PathValidationRequested(upid, path, vstPath);
}

void ProductRelocationViewModel::resetErrors()
{
    setContentError({});
    setInstallError({});
    setVstError({});
    setVst64Error({});
}

} // namespace qv::cloud::client

#include "moc_ProductRelocationViewModel.cpp"
