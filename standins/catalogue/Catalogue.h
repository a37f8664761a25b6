#pragma once

#include "standins/catalogue/Artifact.h"
#include "standins/catalogue/Product.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace standins::catalogue {

/// One keyed value of a product's card or detail page.
struct Resource
{
    /// A UUID.
    std::string id;
    std::string key;
    std::string md5;
    std::string type;
    std::string value;
};

/// The file of an artifact, complete on disk.
struct PackageFile
{
    boost::filesystem::path path;
    std::uint64_t size = 0;
    /// 64 lower-case hexadecimal digits.
    std::string sha256;
};

/// The invented products of the stand-in world, and the one source of their product information, download metadata,
/// resources and packages. Safe to use from any thread.
///
/// Only `packageFile` touches the disk and only `artwork` draws; everything else is cheap for thousands of products.
class Catalogue
{
public:
    /// Starts with the built-in products. Packages are built into `cacheFolder`, which is made when first needed and
    /// may be kept between runs.
    explicit Catalogue(boost::filesystem::path cacheFolder);
    ~Catalogue();

    Catalogue(Catalogue const&) = delete;
    Catalogue& operator=(Catalogue const&) = delete;

    /// Adds a product and returns it completed. Only the name is needed, and it may hold any but control
    /// characters: `add({.name = "a $(b)", .kind = ProductKind::Content, .payloadBytes = 512 << 20})`.
    /// Identifiers follow from the name and the order of the calls. Throws `std::invalid_argument` for one that is
    /// taken.
    Product add(Product product);

    /// Adds `count` small licensed products of all kinds, the same ones in every run. Each has the releases 1.0.0
    /// and 1.1.0.
    std::vector<Product> addGenerated(std::size_t count);

    /// Publishes a newer version of a product, or of Portavo itself (`s_clientUpid`), and returns its update. Throws
    /// `std::invalid_argument` for an unknown product or a version that is not the highest.
    Artifact publish(qv::commons::UPID const& upid, Release release);

    /// In the order in which they were added. Portavo itself is not among them.
    [[nodiscard]] std::vector<Product> products() const;
    /// Also knows Portavo itself.
    [[nodiscard]] std::optional<Product> product(qv::commons::UPID const& upid) const;
    /// Throws `std::out_of_range` for an unknown name.
    [[nodiscard]] Product productNamed(std::string const& name) const;

    /// What the sandbox account holds licences for: single products and bundles, but not the bundles' members.
    [[nodiscard]] std::vector<qv::commons::UPID> licensedProducts() const;
    /// What the holder of these licences may download: the products, the members of the bundles and every player.
    [[nodiscard]] std::set<qv::commons::UPID> entitlements(std::vector<qv::commons::UPID> const& licences) const;

    /// What is on offer for a product now: its newest full product or player, then its newest update, if it has
    /// several releases. Portavo itself has only an update, at first to the running version. Empty when unknown.
    [[nodiscard]] std::vector<Artifact> artifacts(qv::commons::UPID const& upid) const;
    /// Finds the artifact of any release, also one that is no longer on offer.
    [[nodiscard]] std::optional<Artifact> artifact(qv::commons::DownloadID const& id) const;

    /// Builds the artifact's file unless the cache holds it; other calls go on meanwhile. Throws
    /// `std::out_of_range` for an unknown id and `std::runtime_error` when the file cannot be written.
    [[nodiscard]] PackageFile packageFile(qv::commons::DownloadID const& id) const;

    /// The product-information document of `products()`.
    [[nodiscard]] std::string productInformationXml() const;

    /// A product's texts, colour and pictures; empty when unknown. The value of a picture is `artworkUrl`, which
    /// ends in "/", followed by a name for `artwork`.
    [[nodiscard]] std::vector<Resource> resources(qv::commons::UPID const& upid, std::string const& artworkUrl) const;
    /// The PNG file of that name ("<upid>/card@2x.png"), drawn anew at each call.
    [[nodiscard]] std::optional<std::string> artwork(std::string const& name) const;

    /// The notes of the releases from `from` to `to`, both included, newest first, as HTML. A null version leaves
    /// that end open. Nothing for an unknown product.
    [[nodiscard]] std::optional<std::string> changelog(qv::commons::UPID const& upid,
                                                       qv::commons::VersionNumber const& from = {},
                                                       qv::commons::VersionNumber const& to = {}) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace standins::catalogue
