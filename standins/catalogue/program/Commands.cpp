#include "standins/catalogue/program/Commands.h"

#include "platform/Root.h"
#include "standins/catalogue/Medium.h"
#include "standins/catalogue/PackageRecipe.h"
#include "standins/tools/Installation.h"

namespace standins::catalogue {

NLOHMANN_JSON_SERIALIZE_ENUM(ProductKind, {{ProductKind::Application, "application"},
                                           {ProductKind::Plugin, "plugin"},
                                           {ProductKind::Content, "content"},
                                           {ProductKind::Bundle, "bundle"}})

namespace {

constexpr char defaultVolumeName[] = "Velmora Drive";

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

qv::commons::VersionNumber parseVersion(std::string const& text)
{
    auto const version = qv::commons::toVersionNumber(text);
    if (isNull(version)) {
        throw std::invalid_argument("not a version: " + text);
    }
    return version;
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
        auto const version = request.version ? parseVersion(*request.version) : product.releases.back().version;
        auto const folder = tools::installDirectly(packageOf(product, version), request.location.value_or(""));
        list.push_back({{"name", product.name}, {"version", versionText(version)}, {"folder", folder.string()}});
    }
    return list;
}

nlohmann::json writeInstallMedium(Catalogue const& catalogue, Request const& request)
{
    MediumOptions options{.oldest = request.oldest, .hostileLibraryParts = request.hostileLibraryParts};
    if (request.productsChosen) {
        options.products = request.products;
    }
    if (request.bundle) {
        options.bundle = qv::commons::toUPID(*request.bundle);
    }
    if (request.version) {
        options.version = parseVersion(*request.version);
    }
    auto const volumes = qv::platform::standardFolder(qv::platform::StandardFolder::Volumes);
    auto const folder = request.location.value_or((volumes / defaultVolumeName).string());

    auto list = nlohmann::json::array();
    for (auto const& entry : writeMedium(catalogue, folder, options)) {
        list.push_back({{"name", catalogue.product(entry.upid).value().name},
                        {"upid", toString(entry.upid)},
                        {"version", versionText(entry.version)},
                        {"file", entry.filePath}});
    }
    return {{"folder", folder}, {"bundle", toString(options.bundle)}, {"products", list}};
}

} // namespace standins::catalogue
