/*
 * Passes the dialog's two requests on as signals and keeps the error that a check reports back
 * through `setError`.
 */
#include "client/viewmodels/content/ContentInstallationViewModel.h"

#include "client/common/Notify.h"
#include "client/viewmodels/Identifiers.h"

namespace qv::cloud::client {

void ContentInstallationViewModel::setError(LocationValidity error)
{
    setAndNotify(this, m_error, error, &ContentInstallationViewModel::errorChanged);
}

void ContentInstallationViewModel::setProductName(QString const& productName)
{
    setAndNotify(this, m_productName, productName, &ContentInstallationViewModel::productNameChanged);
}

void ContentInstallationViewModel::validatePathForUpid(QString const& upid, QUrl const& path)
{
    Q_EMIT validateLibraryPathWithUpid(upid, path);
}

void ContentInstallationViewModel::addLibraryByUpid(QString const& upid, QUrl const& path, bool isAddLibrary)
{
    if (auto const product = parseUpid(upid)) {
        Q_EMIT installLibraryByUpid(*product, path.toLocalFile(), isAddLibrary);
    }
}

} // namespace qv::cloud::client

#include "moc_ContentInstallationViewModel.cpp"
