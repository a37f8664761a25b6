#pragma once

#include <QObject>

#include <atomic>
#include <cstdint>

namespace qv::cloud::client {

/// What the user has done with the window in this run, for the usage statistics. Safe to use from any thread.
class UsageLogModel final : public QObject
{
    Q_OBJECT

public:
    std::uint64_t installAllClicks() const { return m_installAllClicks; }
    std::uint64_t productDetailViewOpenings() const { return m_productDetailViewOpenings; }
    std::uint64_t updatesNotInstalled() const { return m_updatesNotInstalled; }

public Q_SLOTS:
    void installAllClicked();
    void productDetailViewOpened();
    void setUpdatesNotInstalled(uint64_t updatesNotInstalled);

private:
    std::atomic<std::uint64_t> m_installAllClicks = 0;
    std::atomic<std::uint64_t> m_productDetailViewOpenings = 0;
    std::atomic<std::uint64_t> m_updatesNotInstalled = 0;
};

} // namespace qv::cloud::client
