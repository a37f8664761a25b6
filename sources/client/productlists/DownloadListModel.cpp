#include "client/productlists/DownloadListModel.h"

#include "client/common/Conversions.h"
#include "client/common/Notify.h"
#include "libs/commons/CatalogueConstants.h"

#include <algorithm>
#include <array>
#include <map>
#include <type_traits>
#include <vector>

namespace qv::cloud::client {

namespace {

using Model = DownloadListModel;
using Download = DownloadListModel::Download;

template <typename Value>
QVariant toVariant(Value const& value)
{
    if constexpr (std::is_enum_v<Value>) {
        return static_cast<int>(value);
    } else {
        return value;
    }
}

template <typename Tag>
QVariant toVariant(commons::BasicUuid<Tag> const& id)
{
    return toQString(id);
}

template <auto field>
QVariant read(Download const& row)
{
    return toVariant(row.*field);
}

struct Role
{
    int number;
    char const* name;
    QVariant (*read)(Download const&);
};

constexpr std::array roles{
    Role{Qt::DisplayRole, "name", read<&Download::name>},
    Role{Model::DownloadIDRole, "downloadID", read<&Download::downloadID>},
    Role{Model::VersionRole, "version", read<&Download::version>},
    Role{Model::TotalBytesRole, "totalBytes", read<&Download::totalBytes>},
    Role{Model::StatusRole, "status", read<&Download::status>},
    Role{Model::RemainingSecondsRole, "remainingSeconds", read<&Download::remainingSeconds>},
    Role{Model::RemainingBytesRole, "remainingBytes", read<&Download::remainingBytes>},
    Role{Model::ProgressRole, "progress", read<&Download::progress>},
    Role{Model::DeploymentSourceRole, "deploymentSource", read<&Download::deploymentSource>},
    Role{Model::LocalInstallMediaNameRole, "localInstallMediaName", read<&Download::localInstallMediaName>},
    Role{Model::DownloadBytesRole, "downloadBytes", read<&Download::downloadBytes>},
    Role{Model::FailureReasonRole, "failureReason", read<&Download::failureReason>},
    Role{Model::CompanyRole, "company", read<&Download::company>},
    Role{Model::VendorRole, "vendor", read<&Download::vendor>},
    Role{Model::ListIconRole, "listIcon", read<&Download::listIcon>},
    Role{Model::ListIconHiResRole, "listIconHiRes", read<&Download::listIconHiRes>},
    Role{Model::CardIconRole, "cardIcon", read<&Download::cardIcon>},
    Role{Model::CardIconHiResRole, "cardIconHiRes", read<&Download::cardIconHiRes>},
    Role{Model::HeaderImageRole, "headerImage", read<&Download::headerImage>},
    Role{Model::HeaderImageHiResRole, "headerImageHiRes", read<&Download::headerImageHiRes>},
    Role{Model::HeaderBackgroundColorRole, "headerBackgroundColor", read<&Download::headerBackgroundColor>},
    Role{Model::DescriptionShortRole, "descriptionShort", read<&Download::descriptionShort>},
    Role{Model::ChangelogRole, "changelog", read<&Download::changelog>},
    Role{Model::WebsiteRole, "website", read<&Download::website>},
    Role{Model::BundleNameRole, "bundleName", read<&Download::bundleName>},
    Role{Model::IsOemProductRole, "isOemProduct", read<&Download::isOemProduct>},
    Role{Model::UpidRole, "upid", read<&Download::upid>},
    Role{Model::InstalledVersionRole, "installedVersion", read<&Download::installedVersion>},
    Role{Model::ContentDirRole, "contentDir", read<&Download::contentDir>},
    Role{Model::InstallDirRole, "installDir", read<&Download::installDir>},
    Role{Model::InstallDirVstRole, "installDirVst", read<&Download::installDirVst>},
    Role{Model::InstallDirVst64Role, "installDirVst64", read<&Download::installDirVst64>},
    Role{Model::ContentDirBrokenRole, "contentDirBroken", read<&Download::contentDirBroken>},
    Role{Model::InstallDirBrokenRole, "installDirBroken", read<&Download::installDirBroken>},
    Role{Model::InstallDirVstBrokenRole, "installDirVstBroken", read<&Download::installDirVstBroken>},
    Role{Model::InstallDirVst64BrokenRole, "installDirVst64Broken", read<&Download::installDirVst64Broken>},
    Role{Model::ArtifactAvailableRole, "artifactAvailable", read<&Download::artifactAvailable>},
    Role{Model::ProductIsImportableRole, "productIsImportable", read<&Download::productIsImportable>},
    Role{Model::OffersUpdateRole, "offersUpdate", read<&Download::offersUpdate>},
};

/// Sorted by product and, within one, by position.
std::multimap<commons::UPID, int> positionsByUpid(QVector<Download> const& rows)
{
    std::multimap<commons::UPID, int> positions;
    for (int row = 0; row < rows.size(); ++row) {
        positions.emplace(rows[row].upid, row);
    }
    return positions;
}

void join(Download& row, Product const& product)
{
    row.company = product.company();
    row.vendor = product.vendor();
    row.website = product.website();
    row.productIsImportable = isImportable(product);
    assignResources(row, product);
}

} // namespace

DownloadListModel::DownloadListModel(QObject* parent)
    : PvAbstractListModel(parent)
{
}

DownloadListModel::~DownloadListModel() = default;

int DownloadListModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant DownloadListModel::data(QModelIndex const& index, int role) const
{
    // Qt's views take any size hint for a QSize, so the placeholder must not stand in for one.
    if (!index.isValid() || index.row() >= m_rows.size() || role == Qt::SizeHintRole) {
        return {};
    }

    auto const known = std::ranges::find(roles, role, &Role::number);
    return known == roles.end() ? QStringLiteral("?") : known->read(m_rows[index.row()]);
}

QHash<int, QByteArray> DownloadListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (auto const& role : roles) {
        names.insert(role.number, role.name);
    }
    return names;
}

void DownloadListModel::refreshDownload(commons::UPID upid, eStatus status, int64_t remainingSeconds,
                                        uint64_t remainingBytes, float progress, QString failureReason)
{
    auto const row = std::ranges::find(m_rows, upid, &Download::upid);
    if (row == m_rows.end()) {
        return;
    }

    row->status = status;
    row->remainingSeconds = remainingSeconds;
    row->remainingBytes = remainingBytes;
    row->progress = progress;
    row->failureReason = std::move(failureReason);
    emitChange(static_cast<int>(row - m_rows.begin()));
}

// Each row is joined with its product as it arrives, and again when the producer has overwritten part of what the
// join gave it, so the rows that nothing touched stay joined without being read.
void DownloadListModel::set(QVector<Download> downloads)
{
    auto const countBefore = m_rows.size();
    auto const change = [this](Download const& record, Download& row) {
        if (!updateDownloadListModelDownload(record, row)) {
            return false;
        }
        joinProduct(row);
        return true;
    };
    auto const complete = [this](Download& row) { joinProduct(row); };
    PvAbstractListModel::set(m_rows, std::move(downloads), m_matching, change, complete);
    if (m_rows.size() != countBefore) {
        Q_EMIT countChanged(m_rows.size());
    }
}

void DownloadListModel::updateResources(ProductsList list)
{
    m_products = std::move(list);
    m_productByUpid.clear();
    m_productByUpid.reserve(static_cast<std::size_t>(m_products.size()));
    for (int position = 0; position < m_products.size(); ++position) {
        // The later of two products with one UPID is the one that a row shows.
        m_productByUpid.insert_or_assign(m_products.at(position).upid(), position);
    }
    doUpdateResources();
}

void DownloadListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    Q_EMIT countChanged(0);
}

void DownloadListModel::setDeployableCount(uint deployableCount)
{
    setAndNotify(this, m_deployableCount, deployableCount, &DownloadListModel::deployableCountChanged);
}

void DownloadListModel::resetDeployableCount()
{
    setDeployableCount(0);
}

void DownloadListModel::emitChange(int row)
{
    Q_EMIT dataChanged(index(row), index(row));
}

void DownloadListModel::joinProduct(Download& row) const
{
    if (auto const product = m_productByUpid.find(row.upid); product != m_productByUpid.end()) {
        join(row, m_products.at(product->second));
    }
}

void DownloadListModel::doUpdateResources()
{
    auto const positions = positionsByUpid(m_rows);
    std::vector<int> touched;
    for (auto const& product : std::as_const(m_products)) {
        auto const [first, last] = positions.equal_range(product.upid());
        for (auto match = first; match != last; ++match) {
            join(m_rows[match->second], product);
            touched.push_back(match->second);
        }
    }
    for (auto const row : touched) {
        emitChange(row);
    }
}

bool updateDownloadListModelDownload(Download const& source, Download& target)
{
    bool changed = false;
    auto const copy = [&](auto field) {
        if (target.*field != source.*field) {
            target.*field = source.*field;
            changed = true;
        }
    };
    copy(&Download::upid);
    copy(&Download::downloadID);
    copy(&Download::name);
    copy(&Download::version);
    copy(&Download::changelog);
    copy(&Download::totalBytes);
    copy(&Download::status);
    copy(&Download::remainingSeconds);
    copy(&Download::remainingBytes);
    copy(&Download::progress);
    copy(&Download::deploymentSource);
    copy(&Download::localInstallMediaName);
    copy(&Download::downloadBytes);
    copy(&Download::failureReason);
    copy(&Download::bundleName);
    copy(&Download::installedVersion);
    copy(&Download::installDir);
    copy(&Download::contentDir);
    copy(&Download::installDirVst);
    copy(&Download::installDirVst64);
    copy(&Download::contentDirBroken);
    copy(&Download::installDirBroken);
    copy(&Download::installDirVstBroken);
    copy(&Download::installDirVst64Broken);
    copy(&Download::artifactAvailable);
    copy(&Download::productIsImportable);
    copy(&Download::offersUpdate);
    return changed;
}

void assignResources(Download& row, Product const& product)
{
    row.listIcon = product.listIcon();
    row.listIconHiRes = product.listIconHiRes();
    row.cardIcon = product.cardIcon();
    row.cardIconHiRes = product.cardIconHiRes();
    row.headerImage = product.headerImage();
    row.headerImageHiRes = product.headerImageHiRes();
    row.headerBackgroundColor = product.headerBackgroundColor();
    row.descriptionShort = product.descriptionShort();
}

bool isImportable(Product const& product)
{
    constexpr QLatin1String sampler{commons::s_tessaroEngineName.data(),
                                    static_cast<int>(commons::s_tessaroEngineName.size())};
    return product.poweredBy() == sampler;
}

} // namespace qv::cloud::client

#include "moc_DownloadListModel.cpp"
