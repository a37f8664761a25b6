#include "client/shell/automation/PVRobotXmlRpcServer.h"

#include "client/viewmodels/application/ClientState.h"

namespace qv::cloud::client {
namespace {

constexpr auto productArgument = "Product name";

} // namespace

void PVRobotXmlRpcServer::bind(DownloadListModel const& notInstalled, DownloadListModel const& updates,
                               DownloadListModel const& installed, DeploymentOrchestrator& orchestrator,
                               ClientState& state)
{
    m_productKeywords = std::make_unique<PVKeywords>(orchestrator, notInstalled, updates, installed);

    addFullProductKeywords();
    addUpdateKeywords();
    addListedKeyword("is_product_installed", "Returns if the product is installed", installed);
    server().make_keyword().name("global_refresh").doc("Refresh the data of all models").bind([&state] {
        state.startGlobalRefresh();
    });
}

void PVRobotXmlRpcServer::addFullProductKeywords()
{
    auto const& list = m_productKeywords->notInstalled;
    addProductKeyword("deploy_not_installed_product", R"(Run the product installer from the "Not installed" list)",
                      &PVKeywords::deployNotInstalledProduct);
    addCountKeyword("number_of_not_installed_products", R"(Returns the number of products in the "Not installed" list)",
                    list);
    addProductKeyword("has_full_product_deployment_finished", "Returns if the full deployment has finished",
                      &PVKeywords::hasFullProductDeploymentFinished);
    addProductKeyword("has_full_product_deployment_succeeded", "Returns if the full deployment succeeded",
                      &PVKeywords::hasFullProductDeploymentSucceeded);
    addProductKeyword("get_full_product_deployment_status", "Returns the status of the full product deployment",
                      &PVKeywords::getFullProductDeploymentStatus);
    addListedKeyword("is_not_installed_product_available",
                     R"(Returns if the product is listed in the "Not installed" list)", list);
}

void PVRobotXmlRpcServer::addUpdateKeywords()
{
    auto const& list = m_productKeywords->updates;
    addProductKeyword("deploy_update", R"(Run the product installer from the "Available updates" list)",
                      &PVKeywords::deployUpdate);
    addCountKeyword("number_of_available_updates", R"(Returns the number of products in the "Available updates" list)",
                    list);
    addProductKeyword("has_update_installation_finished",
                      "Returns if the installation stage for the update deployment has finished",
                      &PVKeywords::hasUpdateInstallationFinished);
    addProductKeyword("has_update_installation_succeeded",
                      "Returns if the installation stage for the update deployment has succeeded",
                      &PVKeywords::hasUpdateInstallationSucceeded);
    addProductKeyword("get_update_deployment_status", "Returns status of the update deployment",
                      &PVKeywords::getUpdateDeploymentStatus);
    addListedKeyword("is_update_available", "Returns if a product update is available", list);
}

template <typename Result>
void PVRobotXmlRpcServer::addProductKeyword(char const* name, char const* documentation,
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

void PVRobotXmlRpcServer::addListedKeyword(char const* name, char const* documentation, DownloadListModel const& list)
{
    server().make_keyword().name(name).doc(documentation, {productArgument}).bind([&list](std::string const& product) {
        return PVKeywords::isListed(list, product);
    });
}

void PVRobotXmlRpcServer::addCountKeyword(char const* name, char const* documentation, DownloadListModel const& list)
{
    server().make_keyword().name(name).doc(documentation).bind([&list] { return list.rowCount({}); });
}

} // namespace qv::cloud::client
