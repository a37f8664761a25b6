#include "client/viewmodels/scans/ScanViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void ScanViewModel::setRefreshing(bool refreshing)
{
    setAndNotify(this, m_refreshing, refreshing, &ScanViewModel::refreshingChanged);
}

void ScanViewModel::refresh()
{
    Q_EMIT refreshRequested();
}

} // namespace qv::cloud::client

#include "moc_ScanViewModel.cpp"
