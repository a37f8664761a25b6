/*
 * Turns the relocation model's signals into entries for two event loggers, one for single
 * relocations and one for batches. The constructor makes the connections, and from then on each
 * signal leads to at most one entry. A batch also signals that it has begun, and that state is
 * filtered out before the logger is reached.
 */
#include "client/deployment/relocation/ProductRelocationTelemetry.h"

#include "client/deployment/telemetry/EventLoggerUpdates.h"
#include "uret/application/EventLoggers.h"

#include <optional>

namespace qv::cloud::client {
namespace {

std::optional<BatchRelocationEventLogger::State> toOutcome(BatchRelocationState state)
{
    // There is no `default`, so a compiler that checks enum switches can point out a state added
    // later.
    switch (state) {
    case BatchRelocationState::Success:
        return BatchRelocationEventLogger::State::Succeeded;
    case BatchRelocationState::PartialSuccess:
        return BatchRelocationEventLogger::State::PartiallySucceeded;
    case BatchRelocationState::Failure:
        return BatchRelocationEventLogger::State::Failed;
    // Neither state ends a batch, so both leave the switch and yield no outcome.
    case BatchRelocationState::Idle:
    case BatchRelocationState::InProgress:
        break;
    }
    return std::nullopt;
}

} // namespace

ProductRelocationTelemetry::ProductRelocationTelemetry(ProductRelocationModel const& model,
                                                       RelocationEventLogger& logger,
                                                       BatchRelocationEventLogger& batchLogger)
    : m_logger(logger)
    , m_batchLogger(batchLogger)
{
    connect(&model, &ProductRelocationModel::succeeded, this, &ProductRelocationTelemetry::onSucceeded);
    connect(&model, &ProductRelocationModel::failed, this, &ProductRelocationTelemetry::onFailed);
    connect(&model, &ProductRelocationModel::batchRelocationStateChanged, this,
            &ProductRelocationTelemetry::onBatchStateChanged);
}

void ProductRelocationTelemetry::onSucceeded(QString const& productName)
{
    m_logger.log(productName, RelocationEventLogger::State::Succeeded, {});
}

void ProductRelocationTelemetry::onFailed(Error const& error, QString const& productName)
{
    m_logger.log(productName, RelocationEventLogger::State::Failed, loggedFailureReason(error));
}

void ProductRelocationTelemetry::onBatchStateChanged(BatchRelocationState state, uint failedCount, uint succeededCount)
{
    if (auto const outcome = toOutcome(state)) {
        // Two relocated products and one failure are logged as `PartiallySucceeded`, 1, 2. A batch
        // whose base folder was refused arrives as `Failure` with both counts at their default of
        // 0.
        m_batchLogger.log(*outcome, failedCount, succeededCount);
    }
}

} // namespace qv::cloud::client
