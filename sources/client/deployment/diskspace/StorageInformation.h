#pragma once

#include <QString>

#include <cstdint>

namespace qv::cloud::client {

/// Describes the volume that holds the path last set. For one thread at a time.
class StorageInformation
{
public:
    virtual ~StorageInformation() = default;

    /// What the current user may still write.
    [[nodiscard]] virtual std::uint64_t bytesAvailable() const = 0;
    /// Reads the volume anew, also when the path is the same as before.
    virtual void setPath(QString const& path) = 0;
    [[nodiscard]] virtual bool isValid() const = 0;
    [[nodiscard]] virtual QString rootPath() const = 0;
    [[nodiscard]] virtual QString name() const = 0;
};

} // namespace qv::cloud::client
