#pragma once

#include "client/productstate/installations/ProductInstallation.h"

#include <QObject>

#include <map>
#include <mutex>

namespace qv::cloud::client {

/// The last installation job of every product. Records are never removed. Safe to use from any thread; receivers of
/// `changed` may call back into it.
class ProductInstallationsModel final : public QObject
{
    Q_OBJECT

public:
    struct SetQueued
    {
    };
    struct SetActive
    {
        float progress = 0;
    };
    struct SetSuccess
    {
    };
    struct SetFailed
    {
        QString error;
    };

    using QObject::QObject;

    /// A default record for a product that has none.
    [[nodiscard]] ProductInstallation get(commons::UPID const& upid) const;

    /// Replaces the whole record, unless it is equal to the new one.
    void set(commons::UPID const& upid, ProductInstallation const& installation);

    /// These keep the record's artifact and kind.
    void update(commons::UPID const& upid, SetQueued);
    void update(commons::UPID const& upid, SetActive active);
    void update(commons::UPID const& upid, SetSuccess);
    void update(commons::UPID const& upid, SetFailed const& failed);

Q_SIGNALS:
    void changed(qv::commons::UPID const& upid, qv::cloud::client::ProductInstallation const& before,
                 qv::cloud::client::ProductInstallation const& after);

private:
    template <typename Change>
    void modify(commons::UPID upid, Change change);

    mutable std::mutex m_mutex;
    std::map<commons::UPID, ProductInstallation> m_installations;
};

} // namespace qv::cloud::client
