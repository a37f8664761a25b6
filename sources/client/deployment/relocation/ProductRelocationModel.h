#pragma once

#include "client/common/Error.h"
#include "client/productstate/installed/InstalledProduct.h"

#include <QObject>
#include <QUrl>

namespace qv::cloud::client {

enum class BatchRelocationState
{
    Idle,
    InProgress,
    Success,
    PartialSuccess,
    Failure,
};

/// Tells the product library where the user has moved a product's folders; it moves no files itself. Lives on the
/// worker thread. The validations are safe to call from any.
class ProductRelocationModel : public QObject
{
    Q_OBJECT

public:
    /// An empty URL leaves its location as it is. Stops at the first failure, and keeps what it has written by then.
    virtual void relocateProduct(qv::commons::UPID const& upid, QUrl const& contentDir, QUrl const& installDir,
                                 QUrl const& installDirVst, QUrl const& installDirVst64) const = 0;
    /// Looks for each product with a broken content location among the sub-folders of `baseDir`.
    virtual void batchRelocateContentProducts(QUrl const& baseDir) const = 0;

    [[nodiscard]] virtual bool isValidContentLocation(commons::UPID const& upid, QUrl const& folder) const = 0;
    [[nodiscard]] virtual bool isValidInstallLocation(commons::UPID const& upid, QUrl const& folder) const = 0;
    [[nodiscard]] virtual bool isValidVstLocation(commons::UPID const& upid, QUrl const& folder) const = 0;
    [[nodiscard]] virtual bool isValidVst64Location(commons::UPID const& upid, QUrl const& folder) const = 0;
    [[nodiscard]] virtual bool isValidContentBaseLocation(QUrl const& folder) const = 0;

    /// Remembers which of `products` a batch will relocate.
    virtual void updateBrokenContentProducts(qv::cloud::client::InstalledProductsList const& products) = 0;

    [[nodiscard]] virtual bool areSameVstDirectories(QUrl const& vst, QUrl const& vst64) const = 0;

Q_SIGNALS:
    void succeeded(QString const& productName) const;
    void failed(qv::cloud::client::Error const& error, QString const& productName) const;
    void numberOfRelocatableProductsChanged(uint numberOfRelocatableProducts);
    /// A batch reports `InProgress` and then exactly one of the three outcomes.
    void batchRelocationStateChanged(qv::cloud::client::BatchRelocationState state, uint failedUPIDCount = 0,
                                     uint successfulUPIDCount = 0) const;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::BatchRelocationState)
