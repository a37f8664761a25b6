/*
 * Checks the folders a user names for a product and writes the accepted ones to the product
 * library through `IEasyPAL`. A single relocation goes through up to four locations in turn and
 * ends with one signal, `succeeded` or `failed`. A batch instead works on the remembered products
 * with broken content, matches each to a sub-folder by name, and reports only counts. That
 * remembered list is the state shared between calls, and a mutex guards it.
 */
#include "client/deployment/relocation/RealProductRelocationModel.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/productlibrary/IEasyPAL.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace qv::cloud::client {
namespace {

// Stands in for the name in `failed` when the library can't supply one.
constexpr char s_unknownProductString[] = "Unknown product";

bool isLocalFile(QUrl const& url)
{
    // An empty URL is not valid in Qt, so it is turned down here as well.
    return url.isValid() && url.isLocalFile();
}

bool isValidDirectory(QUrl const& url)
{
    return isLocalFile(url) && QFileInfo(url.toLocalFile()).isDir();
}

BatchRelocationState outcomeOfBatch(uint failures, uint successes)
{
    // A batch with no products to relocate has no failures either, so it counts as a success with
    // 0 and 0.
    if (failures == 0) {
        return BatchRelocationState::Success;
    }
    return successes > 0 ? BatchRelocationState::PartialSuccess : BatchRelocationState::Failure;
}

} // namespace

/// One of a product's folders, and where it is said to be now.
struct RealProductRelocationModel::Location
{
    QUrl folder;
    /// Nothing for the content.
    std::optional<QV::PA::eTarget> target;
    // The lower-case form goes inside a sentence, the capitalised one at the start of a log
    // message's clause.
    QString name;
    QString capitalisedName;
};

RealProductRelocationModel::RealProductRelocationModel(IEasyPAL const& pal, ListFolder listFolder)
    : m_pal(pal)
    , m_listFolder(std::move(listFolder))
{
}

void RealProductRelocationModel::relocateProduct(commons::UPID const& upid, QUrl const& contentDir,
                                                 QUrl const& installDir, QUrl const& installDirVst,
                                                 QUrl const& installDirVst64) const
{
    qCDebug(lcRelocation) << "Relocating product" << toQString(upid) << contentDir << installDir << installDirVst
                          << installDirVst64;
    auto const name = productName(upid);
    if (!name) {
        qCWarning(lcRelocation) << "Relocation failed. Product not found.";
        Q_EMIT failed(makeError("Relocation failed. Product not found. "), s_unknownProductString);
        return;
    }

    // The order matters when a later location fails, as the earlier ones are already written. With
    // a good content folder and a bad VST folder, the content location stays changed and VST64 is
    // never tried.
    std::array const locations{
        Location{contentDir, std::nullopt, "content", "Content"},
        Location{installDir, QV::PA::eTargetStandalone, "install", "Install"},
        Location{installDirVst, QV::PA::eTargetVST, "VST", "VST"},
        Location{installDirVst64, QV::PA::eTargetVST64, "VST64", "VST64"},
    };
    for (auto const& location : locations) {
        if (location.folder.isEmpty()) {
            continue;
        }
        if (auto const error = relocate(upid, location)) {
            Q_EMIT failed(*error, *name);
            return;
        }
    }
    qCDebug(lcRelocation) << "Relocation successful";
    Q_EMIT succeeded(*name);
}

// Validates one location and then writes it, returning the error or nothing on success. It emits
// no signal itself; `relocateProduct` does that, so that a product gets a single result.
std::optional<Error> RealProductRelocationModel::relocate(commons::UPID const& upid, Location const& location) const
{
    auto const& [folder, target, name, capitalisedName] = location;

    // The missing target is what marks the content, which is recognised by its folder's name. The
    // other locations are recognised by the binary in them.
    auto const valid = target ? isValidBinaryLocation(upid, folder, *target) : isValidContentLocation(upid, folder);
    if (!valid) {
        qCWarning(lcRelocation).noquote() << "Relocation failed." << capitalisedName << "location not valid";
        return makeError(QStringLiteral("Relocation failed. The %1 location is not valid. ").arg(name));
    }

    auto const path = folder.toLocalFile();
    auto const written = target ? setInstallDir(path, upid, *target) : setContentDir(path, upid);
    if (!written) {
        qCWarning(lcRelocation).noquote() << "Setting the new" << name << "location failed.";
        return makeError(QStringLiteral("Setting the new %1 location failed. ").arg(name));
    }
    return std::nullopt;
}

void RealProductRelocationModel::batchRelocateContentProducts(QUrl const& baseDir) const
{
    Q_EMIT batchRelocationStateChanged(BatchRelocationState::InProgress);
    if (!isValidDirectory(baseDir)) {
        Q_EMIT batchRelocationStateChanged(BatchRelocationState::Failure);
        return;
    }

    auto const basePath = baseDir.toLocalFile();
    // Listed once for the whole batch, and only one level deep. Symbolic links are left out, so a
    // product reached through one is not found.
    auto const subFolders = QDir(basePath).entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    uint failures = 0;
    uint successes = 0;
    // This loops over a copy of the list, so an update that arrives during the batch neither
    // disturbs the loop nor waits for it.
    for (auto const& upid : brokenContentProducts()) {
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the right one.
        ++(relocateIntoSubFolder(upid, basePath, subFolders) ? successes : failures);
    }
    Q_EMIT batchRelocationStateChanged(outcomeOfBatch(failures, successes), failures, successes);
}

// A failure here is logged and returned for the count, without emitting `failed`, and the batch
// goes on with the next product.
bool RealProductRelocationModel::relocateIntoSubFolder(commons::UPID const& upid, QString const& basePath,
                                                       QStringList const& subFolders) const
{
    auto const name = productName(upid);
    if (!name) {
        qCWarning(lcRelocation) << "Unable to get productName for pal for upid=" << toQString(upid);
        return false;
    }

    // The folder's name need only contain the product's name, with the same upper and lower case:
    // "Foo" is found in "Foo Library" but not in "foo library". The first match in the listing is
    // taken.
    auto const match = std::ranges::find_if(subFolders, [&](QString const& folder) { return folder.contains(*name); });
    if (match == subFolders.end()) {
        qCWarning(lcRelocation) << "Relocation failed for upid=" << toQString(upid)
                                << "Unable to find folder containing the product name:" << *name
                                << " Possible Directories: " << subFolders;
        return false;
    }

    auto const path = QDir::cleanPath(basePath + u'/' + *match);
    qCDebug(lcRelocation) << "Base path: " << basePath << " subdir: " << *match << " Result: " << path;
    if (!setContentDir(path, upid)) {
        qCWarning(lcRelocation) << "Setting the new content location failed.";
        return false;
    }
    return true;
}

bool RealProductRelocationModel::isValidContentLocation(commons::UPID const& upid, QUrl const& folder) const
{
    if (!isLocalFile(folder)) {
        return false;
    }

    auto const name = productName(upid);
    if (!name) {
        qCDebug(lcRelocation) << "Could not get product name for" << toQString(upid);
        return false;
    }
    // Only the last part of the path is compared. For a product "Foo", `/Samples/Foo Library`
    // passes this check and `/Foo/Samples` does not.
    if (!QDir(folder.toLocalFile()).dirName().contains(*name)) {
        qCDebug(lcRelocation) << "Folder name does not match product name." << folder.path() << *name;
        return false;
    }
    if (!isValidDirectory(folder)) {
        qCDebug(lcRelocation) << "Folder does not exist." << folder.path();
        return false;
    }
    return true;
}

bool RealProductRelocationModel::isValidInstallLocation(commons::UPID const& upid, QUrl const& folder) const
{
    return isValidBinaryLocation(upid, folder, QV::PA::eTargetStandalone);
}

bool RealProductRelocationModel::isValidVstLocation(commons::UPID const& upid, QUrl const& folder) const
{
    return isValidBinaryLocation(upid, folder, QV::PA::eTargetVST);
}

bool RealProductRelocationModel::isValidVst64Location(commons::UPID const& upid, QUrl const& folder) const
{
    return isValidBinaryLocation(upid, folder, QV::PA::eTargetVST64);
}

bool RealProductRelocationModel::isValidContentBaseLocation(QUrl const& folder) const
{
    return isValidDirectory(folder);
}

// Accepts a folder when the binary that the library names for this product and target is listed in
// it. Any error from the library means the folder is refused.
bool RealProductRelocationModel::isValidBinaryLocation(commons::UPID const& upid, QUrl const& folder,
                                                       QV::PA::eTarget target) const
{
    if (!isLocalFile(folder)) {
        return false;
    }

    // The product type matters for this target alone; for VST and VST64 a plug-in's binary is
    // looked for like any other.
    if (target == QV::PA::eTargetStandalone) {
        auto type = QV::PA::eProductTypeUnknown;
        if (m_pal.getProductType(upid, type) != QV::PA::ERROR_NO_ERROR) {
            qCDebug(lcRelocation) << "Could not get product type for" << toQString(upid);
            return false;
        }
        // A plug-in has an installation folder, but no application in it.
        if (type == QV::PA::eProductTypePlugin) {
            return isValidDirectory(folder);
        }
    }

    std::string binaryName;
    if (m_pal.getBinaryName(upid, target, binaryName) != QV::PA::ERROR_NO_ERROR) {
        qCDebug(lcRelocation) << "Could not get binary name for " << toQString(upid)
                              << QString::fromStdString(QV::PA::translateTarget(target));
        return false;
    }
    return m_listFolder(folder).contains(QString::fromStdString(binaryName));
}

void RealProductRelocationModel::updateBrokenContentProducts(InstalledProductsList const& products)
{
    QVector<commons::UPID> broken;
    for (auto const& product : products) {
        if (product.contentDir.isBroken()) {
            broken.append(product.upid);
        }
    }
    // Emitted before the lock is taken, because the mutex is not recursive and a directly
    // connected slot could call back into this object. The size must also be read before the list
    // is moved from.
    Q_EMIT numberOfRelocatableProductsChanged(static_cast<uint>(broken.size()));

    std::scoped_lock const lock{m_mutex};
    m_brokenContentProducts = std::move(broken);
}

bool RealProductRelocationModel::areSameVstDirectories(QUrl const& vst, QUrl const& vst64) const
{
    // Compares the URLs only, without looking at the disk. Two empty URLs are equal.
    return vst == vst64;
}

QStringList RealProductRelocationModel::entriesOfFolder(QUrl const& folder)
{
    // No filter is set, so folders are listed along with files; on macOS an application or plug-in
    // bundle is a folder. A folder that doesn't exist gives an empty list.
    return QDir(folder.toLocalFile()).entryList();
}

bool RealProductRelocationModel::setContentDir(QString const& path, commons::UPID const& upid) const
{
    return m_pal.setContentDir(upid, toBoostFilesystemPath(path)) == QV::PA::ERROR_NO_ERROR;
}

bool RealProductRelocationModel::setInstallDir(QString const& path, commons::UPID const& upid,
                                               QV::PA::eTarget target) const
{
    return m_pal.setInstallDir(upid, target, toBoostFilesystemPath(path)) == QV::PA::ERROR_NO_ERROR;
}

std::optional<QString> RealProductRelocationModel::productName(commons::UPID const& upid) const
{
    std::string name;
    if (m_pal.getProductName(upid, name) != QV::PA::ERROR_NO_ERROR) {
        return std::nullopt;
    }
    return QString::fromStdString(name);
}

QVector<commons::UPID> RealProductRelocationModel::brokenContentProducts() const
{
    // The lock covers just the copy, so callers can go through the result and call the library
    // without holding it.
    std::scoped_lock const lock{m_mutex};
    return m_brokenContentProducts;
}

} // namespace qv::cloud::client

#include "moc_RealProductRelocationModel.cpp"
