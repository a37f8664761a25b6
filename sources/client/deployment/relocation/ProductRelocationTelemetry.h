#pragma once

#include "client/deployment/relocation/ProductRelocationModel.h"

#include <QObject>

namespace qv::cloud::client {

class BatchRelocationEventLogger;
class RelocationEventLogger;

/// Reports how each relocation, and each batch of them, has ended. Lives on the worker thread.
class ProductRelocationTelemetry final : public QObject
{
public:
    ProductRelocationTelemetry(ProductRelocationModel const& model, RelocationEventLogger& logger,
                               BatchRelocationEventLogger& batchLogger);

private:
    void onSucceeded(QString const& productName);
    void onFailed(Error const& error, QString const& productName);
    void onBatchStateChanged(BatchRelocationState state, uint failedCount, uint succeededCount);

    RelocationEventLogger& m_logger;
    BatchRelocationEventLogger& m_batchLogger;
};

} // namespace qv::cloud::client
