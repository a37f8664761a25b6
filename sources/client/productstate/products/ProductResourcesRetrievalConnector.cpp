/*
 * Starts the resource retrieval on two occasions: at sign-in, and when product information is
 * updated while the user is signed in. Both slots may ask at nearly the same time;
 * ProductResourcesRetrieval drops a start while one is running, so the slots need not coordinate.
 */
#include "client/productstate/products/ProductResourcesRetrievalConnector.h"

#include "client/productstate/products/ProductResourcesRetrieval.h"

namespace qv::cloud::client {

ProductResourcesRetrievalConnector::ProductResourcesRetrievalConnector(ProductResourcesRetrieval& retrieval,
                                                                       LogInModel& logIn,
                                                                       ProductInfoDownload& productInfoDownload)
    : m_retrieval(retrieval)
    , m_logIn(logIn)
{
    connect(&logIn, &LogInModel::authenticationStateChanged, this,
            &ProductResourcesRetrievalConnector::onAuthenticationStateChanged);
    connect(&productInfoDownload, &ProductInfoDownload::statusChanged, this,
            &ProductResourcesRetrievalConnector::onProductInfoDownloadStatusChanged);
}

void ProductResourcesRetrievalConnector::onAuthenticationStateChanged(LogInModel::AuthenticationState state)
{
    if (state == LogInModel::AuthenticationState::authenticated) {
        m_retrieval.start();
    }
}

void ProductResourcesRetrievalConnector::onProductInfoDownloadStatusChanged(ProductInfoDownload::DownloadStatus status)
{
    // Without the sign-in check, an update that arrives early would start a retrieval with no
    // account. That case is served later by the authentication slot.
    if (status == ProductInfoDownload::DownloadStatus::Updated
        && m_logIn.authenticationState() == LogInModel::AuthenticationState::authenticated) {
        m_retrieval.start();
    }
}

} // namespace qv::cloud::client

#include "moc_ProductResourcesRetrievalConnector.cpp"
