#pragma once

#include <QObject>

namespace qv::cloud::client {

class DeployableProductsAvailableCheck;
class DeployableProductsAvailableViewModel;

/// Enables "install all" and "update all" as the check says, from its next count on. Lives on the GUI thread.
class DeployableProductsAvailableViewModelConnector final : public QObject
{
public:
    DeployableProductsAvailableViewModelConnector(DeployableProductsAvailableViewModel& viewModel,
                                                  DeployableProductsAvailableCheck const& check);
};

} // namespace qv::cloud::client
