#include "client/shell/automation/PVRobotXmlRpcServer.h"

#include "client/viewmodels/application/ClientState.h"

#include <functional>
#include <type_traits>

namespace qv::cloud::client {
namespace {

constexpr auto productArgument = "Product name";

} // namespace

void PVRobotXmlRpcServer::bind(DownloadListModel const& notInstalled, DownloadListModel const& updates,
                               DownloadListModel const& installed, DeploymentOrchestrator& orchestrator,
                               ClientState& state)
{
    m_productKeywords = std::make_unique<PVKeywords>(PVKeywords{orchestrator, notInstalled, updates, installed});

    addFullProductKeywords();
    addUpdateKeywords();
    addKeyword("is_product_installed", "Returns if the product is installed", &PVKeywords::isProductInstalled);
    server().make_keyword().name("global_refresh").doc("Refresh the data of all models").bind([&state] {
        state.startGlobalRefresh();
    });
}

void PVRobotXmlRpcServer::addFullProductKeywords()
{
    addKeyword("deploy_not_installed_product", R"(Run the product installer from the "Not installed" list)",
               &PVKeywords::deployNotInstalledProduct);
    addKeyword("number_of_not_installed_products", R"(Returns the number of products in the "Not installed" list)",
               &PVKeywords::numberOfNotInstalledProducts);
    addKeyword("has_full_product_deployment_finished", "Returns if the full deployment has finished",
               &PVKeywords::hasFullProductDeploymentFinished);
    addKeyword("has_full_product_deployment_succeeded", "Returns if the full deployment succeeded",
               &PVKeywords::hasFullProductDeploymentSucceeded);
    addKeyword("get_full_product_deployment_status", "Returns the status of the full product deployment",
               &PVKeywords::getFullProductDeploymentStatus);
    addKeyword("is_not_installed_product_available", R"(Returns if the product is listed in the "Not installed" list)",
               &PVKeywords::isNotInstalledProductAvailable);
}

void PVRobotXmlRpcServer::addUpdateKeywords()
{
    addKeyword("deploy_update", R"(Run the product installer from the "Available updates" list)",
               &PVKeywords::deployUpdate);
    addKeyword("number_of_available_updates", R"(Returns the number of products in the "Available updates" list)",
               &PVKeywords::numberOfAvailableUpdates);
    addKeyword("has_update_installation_finished",
               "Returns if the installation stage for the update deployment has finished",
               &PVKeywords::hasUpdateInstallationFinished);
    addKeyword("has_update_installation_succeeded",
               "Returns if the installation stage for the update deployment has succeeded",
               &PVKeywords::hasUpdateInstallationSucceeded);
    addKeyword("get_update_deployment_status", "Returns status of the update deployment",
               &PVKeywords::getUpdateDeploymentStatus);
    addKeyword("is_update_available", "Returns if a product update is available", &PVKeywords::isUpdateAvailable);
}

template <typename Result>
void PVRobotXmlRpcServer::addKeyword(char const* name, char const* documentation,
                                     Result (PVKeywords::*function)(std::string const&) const)
{
    // A status reaches the runner as its number.
    using Answer = std::conditional_t<std::is_enum_v<Result>, int, Result>;
    server()
        .make_keyword()
        .name(name)
        .doc(documentation, {productArgument})
        .bind([this, function](std::string const& product) {
            return static_cast<Answer>(std::invoke(function, *m_productKeywords, product));
        });
}

void PVRobotXmlRpcServer::addKeyword(char const* name, char const* documentation, int (PVKeywords::*count)() const)
{
    server().make_keyword().name(name).doc(documentation).bind([this, count] {
        return std::invoke(count, *m_productKeywords);
    });
}

} // namespace qv::cloud::client
