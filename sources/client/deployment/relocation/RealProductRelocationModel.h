/*
 * Declares the relocation model that judges whether a folder can serve as a product's content,
 * install, VST or 64-bit VST location, and that relocates either one product or the content
 * products under a base folder. The public calls take product IDs and URLs, while the private
 * setters take plain paths. Folder listing comes in as a function, and the list of broken content
 * products is kept beside a mutex.
 */
#pragma once

#include "client/deployment/relocation/ProductRelocationModel.h"
#include "productdb/common/ProductTypes.h"

#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

namespace qv::cloud::client {

class IEasyPAL;

/// Accepts a content folder that is named after the product, and any other folder that holds the product's binary.
class RealProductRelocationModel final : public ProductRelocationModel
{
    Q_OBJECT

public:
    using ListFolder = std::function<QStringList(QUrl const& folder)>;

    // `pal` is kept as a reference, so it must outlive the model. `listFolder` replaces the static
    // `entriesOfFolder`, which lets a caller supply folder entries that need not exist on disk.
    explicit RealProductRelocationModel(IEasyPAL const& pal, ListFolder listFolder = entriesOfFolder);

    void relocateProduct(commons::UPID const& upid, QUrl const& contentDir, QUrl const& installDir,
                         QUrl const& installDirVst, QUrl const& installDirVst64) const override;
    void batchRelocateContentProducts(QUrl const& baseDir) const override;

    [[nodiscard]] bool isValidContentLocation(commons::UPID const& upid, QUrl const& folder) const override;
    [[nodiscard]] bool isValidInstallLocation(commons::UPID const& upid, QUrl const& folder) const override;
    [[nodiscard]] bool isValidVstLocation(commons::UPID const& upid, QUrl const& folder) const override;
    [[nodiscard]] bool isValidVst64Location(commons::UPID const& upid, QUrl const& folder) const override;
    [[nodiscard]] bool isValidContentBaseLocation(QUrl const& folder) const override;

    void updateBrokenContentProducts(InstalledProductsList const& products) override;

    [[nodiscard]] bool areSameVstDirectories(QUrl const& vst, QUrl const& vst64) const override;

    [[nodiscard]] static QStringList entriesOfFolder(QUrl const& folder);

private:
    struct Location;

    /// Nothing when the location was written.
    std::optional<Error> relocate(commons::UPID const& upid, Location const& location) const;
    bool relocateIntoSubFolder(commons::UPID const& upid, QString const& basePath, QStringList const& subFolders) const;
    bool isValidBinaryLocation(commons::UPID const& upid, QUrl const& folder, QV::PA::eTarget target) const;
    bool setContentDir(QString const& path, commons::UPID const& upid) const;
    bool setInstallDir(QString const& path, commons::UPID const& upid, QV::PA::eTarget target) const;
    // Empty when no name can be given, so callers must handle that case before they build a path
    // from it.
    std::optional<QString> productName(commons::UPID const& upid) const;
    // Returns a copy, so a caller can walk through the list without holding the mutex.
    QVector<commons::UPID> brokenContentProducts() const;

    // Mutable, so that const methods can lock it too.
    mutable std::mutex m_mutex;
    QVector<commons::UPID> m_brokenContentProducts;
    IEasyPAL const& m_pal;
    ListFolder m_listFolder;
};

} // namespace qv::cloud::client
