#pragma once

#include "client/productstate/products/ProductResource.h"

#include <QObject>

namespace qv::cloud::client {

/// Fetches the pictures and texts of the product cards.
class ProductResourcesRetrieval : public QObject
{
    Q_OBJECT

public:
    /// Dropped while a retrieval runs.
    virtual void start() = 0;
    [[nodiscard]] virtual bool refreshing() const = 0;

Q_SIGNALS:
    void refreshingChanged(bool refreshing);
    /// Once for each retrieval, in ascending order of UPID. Empty after a failure.
    void finished(QVector<qv::cloud::client::ProductResource> resources);
};

} // namespace qv::cloud::client
