#pragma once

#include <QObject>

namespace qv::cloud::client {

class InstalledProductsModel;
class InstalledProductsScan;
class LogModel;
class ProductRelocationModel;
struct Error;

/// Shows a failed relocation to the user, rescans after one that changed something, and tells the relocation model
/// which products are installed. Lives on the worker thread.
class ProductRelocationModelConnector final : public QObject
{
public:
    ProductRelocationModelConnector(ProductRelocationModel& model, LogModel& logModel, InstalledProductsScan& scan,
                                    InstalledProductsModel const& installedProducts);

private:
    void logProductRelocationError(Error const& error);

    LogModel& m_logModel;
};

} // namespace qv::cloud::client
