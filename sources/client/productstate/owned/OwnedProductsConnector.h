#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace qv::cloud::client {

class InstalledProductsScan;
class OwnedProductsCheck;
class OwnedProductsModel;

/// Merges what the checks hold into the model, whenever one of them or a scan ends. Lives on the worker thread.
class OwnedProductsConnector final : public QObject
{
public:
    using Checks = std::vector<std::reference_wrapper<OwnedProductsCheck>>;

    OwnedProductsConnector(OwnedProductsModel& model, Checks checks, InstalledProductsScan& scan);

private:
    void syncOwnedProducts();

    OwnedProductsModel& m_model;
    Checks const m_checks;
};

} // namespace qv::cloud::client
