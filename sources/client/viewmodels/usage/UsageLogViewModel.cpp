/*
 * Turns the window's calls into signals and stores nothing, which leaves the counting to the
 * connected receivers.
 */
#include "client/viewmodels/usage/UsageLogViewModel.h"

namespace qv::cloud::client {

void UsageLogViewModel::notifyProductDetailViewOpened()
{
    Q_EMIT productDetailViewOpened();
}

void UsageLogViewModel::notifyInstallAllFullProductsRequested()
{
    Q_EMIT installAllFullProductsRequested();
}

} // namespace qv::cloud::client

#include "moc_UsageLogViewModel.cpp"
