#pragma once

#include "client/deployment/diskspace/StorageInformation.h"

#include <QStorageInfo>

namespace qv::cloud::client {

/// The volumes as the system reports them. For one thread at a time.
class RealStorageInformation final : public StorageInformation
{
public:
    [[nodiscard]] std::uint64_t bytesAvailable() const override;
    void setPath(QString const& path) override;
    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QString rootPath() const override;
    /// A volume without a label goes by its root path.
    [[nodiscard]] QString name() const override;

private:
    QStorageInfo m_storage;
};

} // namespace qv::cloud::client
