#include "standins/catalogue/program/Commands.h"

#include "standins/catalogue/PackageRecipe.h"
#include "standins/tools/Installation.h"

namespace standins::catalogue {

NLOHMANN_JSON_SERIALIZE_ENUM(ProductKind, {{ProductKind::Application, "application"},
                                           {ProductKind::Plugin, "plugin"},
                                           {ProductKind::Content, "content"},
                                           {ProductKind::Bundle, "bundle"}})

namespace {

nlohmann::json describe(std::vector<Artifact> const& artifacts)
{
    auto list = nlohmann::json::array();
    for (auto const& artifact : artifacts) {
        list.push_back({{"id", toString(artifact.id)},
                        {"type", typeText(artifact.type)},
                        {"version", versionText(artifact.version)},
                        {"fileName", artifact.fileName},
                        {"fileSize", artifact.fileSize}});
    }
    return list;
}

std::vector<std::string> versionsOf(Product const& product)
{
    std::vector<std::string> versions;
    for (auto const& release : product.releases) {
        versions.push_back(versionText(release.version));
    }
    return versions;
}

} // namespace

nlohmann::json listProducts(Catalogue const& catalogue, Request const& request)
{
    auto const owned = catalogue.entitlements(catalogue.licensedProducts());
    auto list = nlohmann::json::array();
    for (auto const& product : request.products) {
        list.push_back({{"name", product.name},
                        {"upid", toString(product.upid)},
                        {"kind", product.kind},
                        {"snpid", product.snpid},
                        {"regKey", product.regKey},
                        {"binName", product.binName},
                        {"company", product.company},
                        {"owned", owned.contains(product.upid)},
                        {"versions", versionsOf(product)},
                        {"artifacts", describe(catalogue.artifacts(product.upid))}});
    }
    return list;
}

nlohmann::json installProducts(Catalogue const&, Request const& request)
{
    auto list = nlohmann::json::array();
    for (auto const& product : request.products) {
        if (product.kind == ProductKind::Bundle) {
            continue;
        }
        auto const version =
            request.version ? qv::commons::toVersionNumber(*request.version) : product.releases.back().version;
        if (isNull(version)) {
            throw std::invalid_argument("not a version: " + request.version.value_or(""));
        }
        auto const folder = tools::installDirectly(packageOf(product, version), request.location.value_or(""));
        list.push_back({{"name", product.name}, {"version", versionText(version)}, {"folder", folder.string()}});
    }
    return list;
}

} // namespace standins::catalogue
