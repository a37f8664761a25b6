/*
 * Connects the dialog for moving products in a batch with the model that moves them. The dialog's
 * folder is checked on request and the verdict comes back as an error text; a start request goes
 * straight to the model, whose progress returns as a state with two counts.
 */
#include "client/viewmodels/relocation/ProductBatchRelocationConnector.h"

#include "client/deployment/relocation/ProductRelocationModel.h"
#include "client/viewmodels/relocation/ProductBatchRelocationViewModel.h"

namespace qv::cloud::client {

namespace {

using Model = ProductRelocationModel;
using ViewModel = ProductBatchRelocationViewModel;

} // namespace

ProductBatchRelocationConnector::ProductBatchRelocationConnector(ProductBatchRelocationViewModel& viewModel,
                                                                 ProductRelocationModel const& model)
    : m_viewModel(viewModel)
    , m_model(model)
{
    using Self = ProductBatchRelocationConnector;

    // Direct, so the error text is already up to date when the emit returns and the emitter can
    // read it at once.
    connect(&viewModel, &ViewModel::verifyBatchRelocateContentPathRequested, this, &Self::validateBaseFolder,
            Qt::DirectConnection);
    connect(&model, &Model::numberOfRelocatableProductsChanged, &viewModel, &ViewModel::setNumberOfRelocatableProducts);
    connect(&viewModel, &ViewModel::batchRelocateProductRequested, &model, &Model::batchRelocateContentProducts);
    // Queued even if the model announces from this thread, so the dialog is never updated from
    // inside the model's own emit.
    connect(&model, &Model::batchRelocationStateChanged, this, &Self::showBatchState, Qt::QueuedConnection);
}

void ProductBatchRelocationConnector::validateBaseFolder(QUrl const& folder)
{
    // An empty text means that the folder is valid, and it also clears the error of an earlier
    // check.
    m_viewModel.setError(m_model.isValidContentBaseLocation(folder)
                             ? QString{}
                             : tr("The content base directory is not a valid directory. Does it exists?"));
}

void ProductBatchRelocationConnector::showBatchState(BatchRelocationState state, uint failedCount, uint successfulCount)
{
    // The state comes last, because the dialog reads the counts when it changes.
    auto const show = [this](uint successful, uint failed, ViewModel::State shownState) {
        m_viewModel.setNumberOfSuccessfulRelocations(successful);
        m_viewModel.setNumberOfFailedRelocations(failed);
        m_viewModel.setState(shownState);
    };

    // Counts that do not belong to a state are shown as 0, whatever the model sent, so a new batch
    // does not start with the numbers of the last one.
    switch (state) {
    case BatchRelocationState::Idle:
        return show(0, 0, ViewModel::Idle);
    case BatchRelocationState::InProgress:
        return show(0, 0, ViewModel::InProgress);
    case BatchRelocationState::Success:
        return show(successfulCount, 0, ViewModel::Success);
    case BatchRelocationState::PartialSuccess:
        // The model sends the failures first, but show takes the successes first: 2 failed and 5
        // successful arrive as (2, 5) and are passed on as (5, 2).
        return show(successfulCount, failedCount, ViewModel::PartialSuccess);
    case BatchRelocationState::Failure:
        return show(0, failedCount, ViewModel::Failure);
    }
}

} // namespace qv::cloud::client

#include "moc_ProductBatchRelocationConnector.cpp"
