#pragma once

#include "client/cloud/login/LogInModel.h"
#include "client/productstate/productinfo/ProductInfoDownload.h"

#include <QObject>

namespace qv::cloud::client {

class ProductResourcesRetrieval;

/// Fetches the products' resources when the user signs in, and again when new product information arrives while they
/// are signed in. Stays on the GUI thread.
class ProductResourcesRetrievalConnector final : public QObject
{
    Q_OBJECT

public:
    ProductResourcesRetrievalConnector(ProductResourcesRetrieval& retrieval, LogInModel& logIn,
                                       ProductInfoDownload& productInfoDownload);

private:
    void onAuthenticationStateChanged(LogInModel::AuthenticationState state);
    void onProductInfoDownloadStatusChanged(ProductInfoDownload::DownloadStatus status);

    ProductResourcesRetrieval& m_retrieval;
    LogInModel& m_logIn;
};

} // namespace qv::cloud::client
