#include "client/viewmodels/relocation/ProductBatchRelocationViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void ProductBatchRelocationViewModel::setError(QString const& error)
{
    setAndNotify(this, m_error, error, &ProductBatchRelocationViewModel::errorChanged);
}

void ProductBatchRelocationViewModel::setNumberOfRelocatableProducts(uint count)
{
    setAndNotify(this, m_numberOfRelocatableProducts, count,
                 &ProductBatchRelocationViewModel::numberOfRelocatableProductsChanged);
}

void ProductBatchRelocationViewModel::setNumberOfFailedRelocations(uint count)
{
    setAndNotify(this, m_numberOfFailedRelocations, count,
                 &ProductBatchRelocationViewModel::numberOfFailedRelocationsChanged);
}

void ProductBatchRelocationViewModel::setNumberOfSuccessfulRelocations(uint count)
{
    setAndNotify(this, m_numberOfSuccessfulRelocations, count,
                 &ProductBatchRelocationViewModel::numberOfSuccessfulRelocationsChanged);
}

void ProductBatchRelocationViewModel::setState(State state)
{
    setAndNotify(this, m_state, state, &ProductBatchRelocationViewModel::stateChanged);
}

void ProductBatchRelocationViewModel::batchRelocateProducts(QUrl const& path)
{
    Q_EMIT batchRelocateProductRequested(path);
}

void ProductBatchRelocationViewModel::verifyBatchRelocateContentPath(QUrl const& path)
{
    Q_EMIT verifyBatchRelocateContentPathRequested(path);
}

void ProductBatchRelocationViewModel::reset()
{
    setState(Idle);
    setError({});
    setNumberOfSuccessfulRelocations(0);
    setNumberOfFailedRelocations(0);
}

} // namespace qv::cloud::client

#include "moc_ProductBatchRelocationViewModel.cpp"
