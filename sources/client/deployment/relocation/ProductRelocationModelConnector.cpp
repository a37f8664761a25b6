/*
 * Connects a relocation model to the log, the scan and the list of installed products, all in the
 * constructor. A failed relocation becomes an error entry in the log, and a successful one
 * refreshes the scan. In the other direction, each change of the installed products is passed to
 * the model, which picks out those it can relocate in a batch.
 */
#include "client/deployment/relocation/ProductRelocationModelConnector.h"

#include "client/common/LogModel.h"
#include "client/deployment/relocation/ProductRelocationModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/installed/InstalledProductsScan.h"

namespace qv::cloud::client {
namespace {

constexpr char s_productRelocationLogTitle[] = "Relocating failed";

} // namespace

ProductRelocationModelConnector::ProductRelocationModelConnector(ProductRelocationModel& model, LogModel& logModel,
                                                                 InstalledProductsScan& scan,
                                                                 InstalledProductsModel const& installedProducts)
    : m_logModel(logModel)
{
    auto const rescan = [&scan] { scan.refresh(); };
    // A batch that ends in `Failure` has relocated nothing, so there is nothing new to scan for.
    auto const rescanAfterBatch = [&scan](BatchRelocationState state) {
        if (state == BatchRelocationState::Success || state == BatchRelocationState::PartialSuccess) {
            scan.refresh();
        }
    };

    connect(&model, &ProductRelocationModel::failed, this, &ProductRelocationModelConnector::logProductRelocationError);
    // The direct connection calls `refresh` in the emitting thread, before the emit returns. The
    // lambda holds `scan` by reference, so `scan` must outlive the connection.
    connect(&model, &ProductRelocationModel::succeeded, this, rescan, Qt::DirectConnection);
    connect(&model, &ProductRelocationModel::batchRelocationStateChanged, this, rescanAfterBatch, Qt::DirectConnection);
    connect(&installedProducts, &InstalledProductsModel::productsChanged, &model,
            &ProductRelocationModel::updateBrokenContentProducts);
}

void ProductRelocationModelConnector::logProductRelocationError(Error const& error)
{
    m_logModel.log({LogMessage::Severity::Error, s_productRelocationLogTitle, error.userMessage, Qt::RichText});
}

} // namespace qv::cloud::client
