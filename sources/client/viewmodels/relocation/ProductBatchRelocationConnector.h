#pragma once

#include <QObject>
#include <QUrl>

namespace qv::cloud::client {

class ProductBatchRelocationViewModel;
class ProductRelocationModel;
enum class BatchRelocationState;

/// Judges the base folder of a batch relocation on the spot, leaves the batch to the worker thread, and shows how it
/// went. Lives on the GUI thread.
class ProductBatchRelocationConnector final : public QObject
{
    Q_OBJECT

public:
    ProductBatchRelocationConnector(ProductBatchRelocationViewModel& viewModel, ProductRelocationModel const& model);

private:
    void validateBaseFolder(QUrl const& folder);
    void showBatchState(BatchRelocationState state, uint failedCount, uint successfulCount);

    ProductBatchRelocationViewModel& m_viewModel;
    ProductRelocationModel const& m_model;
};

} // namespace qv::cloud::client
