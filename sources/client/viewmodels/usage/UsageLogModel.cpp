/*
 * Counts the two user actions with atomic increments, whereas the number of updates not installed
 * is overwritten with the latest value.
 */
#include "client/viewmodels/usage/UsageLogModel.h"

namespace qv::cloud::client {

void UsageLogModel::installAllClicked()
{
    ++m_installAllClicks;
}

void UsageLogModel::productDetailViewOpened()
{
    ++m_productDetailViewOpenings;
}

void UsageLogModel::setUpdatesNotInstalled(uint64_t updatesNotInstalled)
{
    m_updatesNotInstalled = updatesNotInstalled;
}

} // namespace qv::cloud::client

#include "moc_UsageLogModel.cpp"
