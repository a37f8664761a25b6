#include "standins/catalogue/Catalogue.h"

#include "libs/commons/CatalogueConstants.h"
#include "standins/catalogue/ArtifactFile.h"
#include "standins/catalogue/Digest.h"
#include "standins/catalogue/Presentation.h"
#include "standins/catalogue/ProductData.h"
#include "standins/catalogue/ProductGenerator.h"
#include "standins/catalogue/ProductInformation.h"
#include "standins/catalogue/artwork/Artwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <stdexcept>

namespace standins::catalogue {

using qv::commons::DownloadID;
using qv::commons::s_clientUpid;
using qv::commons::UPID;
using qv::commons::VersionNumber;

namespace {

constexpr unsigned highestSnpid = 0xFFF;

/// The product database treats these in special ways.
bool isReservedSnpid(unsigned snpid)
{
    constexpr std::array reserved{0x170U, 0x172U, 0x173U, 0x315U, 0x930U};
    return std::ranges::count(reserved, snpid) != 0 || (snpid >= 0x710 && snpid <= 0x782);
}

void fillIn(std::string& field, std::string_view value)
{
    if (field.empty()) {
        field = value;
    }
}

/// Everything that follows from the name.
void complete(Product& product)
{
    auto const fileName = toFileName(product.name);
    fillIn(product.regKey, fileName);
    fillIn(product.fileStem, fileName);
    if (product.kind == ProductKind::Content) {
        fillIn(product.poweredBy, qv::commons::s_tessaroEngineName);
    } else {
        // A colon would end a level of the colon path under which the bundle is looked for.
        auto binName = fileName;
        std::ranges::replace(binName, ':', '_');
        fillIn(product.binName, binName);
    }
    if (isNull(product.upid)) {
        product.upid = idFor<UPID>(product.name);
    }
    if (!product.look) {
        product.look = artwork::inventLook(seedFor(product.name));
    }
    if (product.releases.empty()) {
        product.releases = {{{1, 0, 0}, {"The first release."}}};
    }
}

ArtifactType fullTypeOf(Product const& product)
{
    return product.isPlayer ? ArtifactType::Player : ArtifactType::FullProduct;
}

} // namespace

struct Catalogue::State
{
    explicit State(boost::filesystem::path folder)
        : cacheFolder(std::move(folder))
    {
    }

    boost::filesystem::path cacheFolder;

    std::mutex mutex;
    std::map<UPID, Product> products;
    std::vector<UPID> order;
    std::map<DownloadID, Artifact> artifacts;
    std::set<std::string> snpids;
    std::set<std::string> regKeys;
    unsigned lastSnpid = 0;
    std::size_t generatedCount = 0;

    Product const& insert(Product product)
    {
        if (product.name.empty() || std::ranges::any_of(product.name, [](unsigned char c) { return c < ' '; })) {
            throw std::invalid_argument("a product needs a name without control characters");
        }
        complete(product);
        if (product.snpid.empty()) {
            product.snpid = nextFreeSnpid();
        }
        if (products.contains(product.upid) || snpids.contains(product.snpid) || regKeys.contains(product.regKey)) {
            throw std::invalid_argument("an identifier of " + product.name + " is taken");
        }
        snpids.insert(product.snpid);
        regKeys.insert(product.regKey);
        if (product.upid != s_clientUpid) {
            order.push_back(product.upid);
        }
        for (auto const& release : product.releases) {
            index(product, release);
        }
        return products.emplace(product.upid, std::move(product)).first->second;
    }

    void index(Product const& product, Release const& release)
    {
        if (product.kind == ProductKind::Bundle) {
            return;
        }
        for (auto const type : {fullTypeOf(product), ArtifactType::Update}) {
            auto artifact = describeArtifact(product, release, type);
            artifacts.emplace(artifact.id, std::move(artifact));
        }
    }

    std::string nextFreeSnpid()
    {
        while (lastSnpid < highestSnpid) {
            auto text = fmt::format("{:03x}", ++lastSnpid);
            if (!isReservedSnpid(lastSnpid) && !snpids.contains(text)) {
                return text;
            }
        }
        throw std::invalid_argument("every SNPID is taken");
    }
};

Catalogue::Catalogue(boost::filesystem::path cacheFolder)
    : m_state(std::make_unique<State>(std::move(cacheFolder)))
{
    m_state->insert(clientProduct());
    for (auto& product : builtInProducts()) {
        m_state->insert(std::move(product));
    }
}

Catalogue::~Catalogue() = default;

Product Catalogue::add(Product product)
{
    std::scoped_lock const lock(m_state->mutex);
    return m_state->insert(std::move(product));
}

std::vector<Product> Catalogue::addGenerated(std::size_t count)
{
    std::scoped_lock const lock(m_state->mutex);
    std::vector<Product> added;
    while (added.size() < count) {
        added.push_back(m_state->insert(generateProduct(m_state->generatedCount++)));
    }
    return added;
}

Artifact Catalogue::publish(UPID const& upid, Release release)
{
    std::scoped_lock const lock(m_state->mutex);
    auto const entry = m_state->products.find(upid);
    if (entry == m_state->products.end() || entry->second.kind == ProductKind::Bundle) {
        throw std::invalid_argument("no product with downloads has the UPID " + toString(upid));
    }
    auto& product = entry->second;
    if (release.version <= product.releases.back().version) {
        throw std::invalid_argument(fmt::format("{} {} is not newer", product.name, versionText(release.version)));
    }
    m_state->index(product, release);
    product.releases.push_back(std::move(release));
    return describeArtifact(product, product.releases.back(), ArtifactType::Update);
}

std::vector<Product> Catalogue::products() const
{
    std::scoped_lock const lock(m_state->mutex);
    std::vector<Product> products;
    for (auto const& upid : m_state->order) {
        products.push_back(m_state->products.at(upid));
    }
    return products;
}

std::optional<Product> Catalogue::product(UPID const& upid) const
{
    std::scoped_lock const lock(m_state->mutex);
    auto const entry = m_state->products.find(upid);
    return entry == m_state->products.end() ? std::nullopt : std::optional(entry->second);
}

Product Catalogue::productNamed(std::string const& name) const
{
    std::scoped_lock const lock(m_state->mutex);
    for (auto const& [upid, product] : m_state->products) {
        if (product.name == name) {
            return product;
        }
    }
    throw std::out_of_range("no product is named " + name);
}

std::vector<UPID> Catalogue::licensedProducts() const
{
    std::scoped_lock const lock(m_state->mutex);
    auto licences = m_state->order;
    std::erase_if(licences, [this](UPID const& upid) { return !m_state->products.at(upid).licensed; });
    return licences;
}

std::set<UPID> Catalogue::entitlements(std::vector<UPID> const& licences) const
{
    std::set<UPID> const held(licences.begin(), licences.end());
    std::scoped_lock const lock(m_state->mutex);
    std::set<UPID> entitled;
    for (auto const& [upid, product] : m_state->products) {
        if (product.isPlayer || held.contains(upid)) {
            entitled.insert(upid);
            entitled.insert(product.members.begin(), product.members.end());
        }
    }
    return entitled;
}

std::vector<Artifact> Catalogue::artifacts(UPID const& upid) const
{
    auto const found = product(upid);
    if (!found || found->kind == ProductKind::Bundle) {
        return {};
    }
    auto const& releases = found->releases;
    auto const isClient = upid == s_clientUpid;
    auto const full = std::ranges::find_if(releases.rbegin(), releases.rend(), &Release::hasFullInstaller);

    std::vector<Artifact> offers;
    if (!isClient && full != releases.rend()) {
        offers.push_back(describeArtifact(*found, *full, fullTypeOf(*found)));
    }
    if (isClient || releases.size() > 1) {
        offers.push_back(describeArtifact(*found, releases.back(), ArtifactType::Update));
    }
    return offers;
}

std::optional<Artifact> Catalogue::artifact(DownloadID const& id) const
{
    std::scoped_lock const lock(m_state->mutex);
    auto const entry = m_state->artifacts.find(id);
    return entry == m_state->artifacts.end() ? std::nullopt : std::optional(entry->second);
}

PackageFile Catalogue::packageFile(DownloadID const& id) const
{
    auto const found = artifact(id);
    if (!found) {
        throw std::out_of_range("no artifact has the id " + toString(id));
    }
    return provideArtifactFile(product(found->upid).value(), *found, m_state->cacheFolder);
}

std::string Catalogue::productInformationXml() const
{
    return toProductInformationXml(products());
}

std::vector<Resource> Catalogue::resources(UPID const& upid, std::string const& artworkUrl) const
{
    auto const found = product(upid);
    return found ? resourcesOf(*found, artworkUrl) : std::vector<Resource>{};
}

std::optional<std::string> Catalogue::artwork(std::string const& name) const
{
    auto const separator = name.find('/');
    std::optional<Product> found;
    try {
        found = product(qv::commons::toUPID(name.substr(0, separator)));
    } catch (std::invalid_argument const&) {
        return std::nullopt;
    }
    return found ? pictureOf(*found, name.substr(separator + 1)) : std::nullopt;
}

std::optional<std::string> Catalogue::changelog(UPID const& upid, VersionNumber const& from,
                                                VersionNumber const& to) const
{
    auto const found = product(upid);
    return found ? std::optional(changelogOf(*found, from, to)) : std::nullopt;
}

} // namespace standins::catalogue
