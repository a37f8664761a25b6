#include "standins/catalogue/Medium.h"

#include "halvex/api/medium/proto/medium.pb.h"
#include "standins/catalogue/ArtifactFile.h"
#include "standins/catalogue/PackageRecipe.h"
#include "standins/packages/OutputFile.h"
#include "standins/packages/Package.h"
#include "standins/packages/ScratchFolder.h"

#include <boost/endian/buffers.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>

namespace fs = boost::filesystem;

namespace standins::catalogue {

namespace {

using qv::commons::VersionNumber;

constexpr char descriptorFileName[] = "medium.pmd";
constexpr char installersFolderName[] = "Installers";

struct DescriptorHeader
{
    std::array<char, 8> signature{'\x89', 'P', 'M', 'D', '\r', '\n', '\x1A', '\n'};
    std::uint8_t formatVersion = 1;
    std::uint8_t reserved = 0;
    boost::endian::little_uint32_buf_t payloadLength{0};
    boost::endian::little_uint16_buf_t headerLength{sizeof(DescriptorHeader)};
};
static_assert(sizeof(DescriptorHeader) == 16);

std::vector<Product> productsFor(Catalogue const& catalogue, MediumOptions const& options)
{
    auto products = options.products;
    if (auto const bundle = catalogue.product(options.bundle); bundle && products.empty()) {
        for (auto const& member : bundle->members) {
            products.push_back(catalogue.product(member).value());
        }
    }
    std::erase_if(products, [](Product const& product) { return product.kind == ProductKind::Bundle; });
    return products;
}

Release releaseFor(Product const& product, MediumOptions const& options)
{
    if (options.version) {
        return {.version = *options.version};
    }
    auto const& releases = product.releases;
    auto const newest = std::ranges::find_if(releases.rbegin(), releases.rend(), &Release::hasFullInstaller);
    return options.oldest || newest == releases.rend() ? releases.front() : *newest;
}

void addHostileLibraryPart(Product const& product, Release const& release, fs::path const& package)
{
    using packages::Component;
    auto part = packageOf(product, release.version);
    part.files.push_back({.component = Component::Library, .path = "run", .text = "run", .specialBits = 06000});
    // tar can make a device only for the system's administrator, and fails the whole extraction for anybody else.
    if (::geteuid() == 0) {
        part.files.push_back({.component = Component::Library, .path = "device", .device = true});
    }
    part.files.push_back({.component = Component::Library, .path = "escape", .linkTarget = "/etc/passwd"});
    packages::writePackage(part, fs::path(package).replace_extension().concat(" Library Part 1.pkg"));
}

MediumEntry addInstaller(Product const& product, Release const& release, fs::path const& medium,
                         MediumOptions const& options)
{
    auto const artifact =
        describeArtifact(product, release, product.isPlayer ? ArtifactType::Player : ArtifactType::FullProduct);
    auto const filePath = fs::path(installersFolderName) / artifact.fileName;
    packages::ScratchFolder const workshop(medium);
    fs::rename(provideArtifactFile(product, artifact, workshop.path()).path, medium / filePath);
    if (options.hostileLibraryParts && product.kind == ProductKind::Content && product.packaging == Packaging::Pkg) {
        addHostileLibraryPart(product, release, medium / filePath);
    }
    return {product.upid, release.version, filePath.string(), product.isPlayer};
}

} // namespace

std::vector<MediumEntry> writeMedium(Catalogue const& catalogue, fs::path const& folder, MediumOptions const& options)
{
    auto const destination = fs::absolute(folder).remove_trailing_separator();
    // Hidden, and so no volume until it gets its name.
    packages::ScratchFolder const draft(destination.parent_path());
    fs::create_directory(draft.path() / installersFolderName);

    std::vector<MediumEntry> entries;
    for (auto const& product : productsFor(catalogue, options)) {
        entries.push_back(addInstaller(product, releaseFor(product, options), draft.path(), options));
    }
    auto const bundle = catalogue.product(options.bundle);
    auto const bundleVersion = bundle ? bundle->releases.back().version : VersionNumber{1, 0, 0};
    packages::writeFile(draft.path() / descriptorFileName, mediumDescriptor(options.bundle, bundleVersion, entries));

    fs::rename(draft.path(), destination);
    return entries;
}

std::string mediumDescriptor(qv::commons::UPID const& bundle, VersionNumber const& bundleVersion,
                             std::vector<MediumEntry> const& entries)
{
    using Types = qv::cloud::api::download::Artifact;

    qv::cloud::api::medium::Medium medium;
    medium.set_bundle_upid(toString(bundle));
    medium.set_bundle_version(versionText(bundleVersion));
    for (auto const& entry : entries) {
        auto& artifact = *medium.add_local_artifacts();
        artifact.set_upid(toString(entry.upid));
        artifact.set_version(versionText(entry.version));
        artifact.set_filepath(entry.filePath);
        artifact.set_type(entry.isPlayer ? Types::player_type : Types::new_product_type);
    }
    auto const payload = medium.SerializeAsString();

    DescriptorHeader header;
    header.payloadLength = static_cast<std::uint32_t>(payload.size());
    return std::string(reinterpret_cast<char const*>(&header), sizeof(header)) + payload;
}

} // namespace standins::catalogue
