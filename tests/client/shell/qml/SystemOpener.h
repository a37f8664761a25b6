#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace qv::cloud::client {

/// Stands in for the system's opener while it lives: notes every address that the application hands it, of any
/// scheme that the tests use, so that nothing reaches the real one.
class SystemOpener final : public QObject
{
    Q_OBJECT

public:
    SystemOpener();
    ~SystemOpener() override;

    SystemOpener(SystemOpener const&) = delete;
    SystemOpener& operator=(SystemOpener const&) = delete;

    [[nodiscard]] QStringList takeOpened() { return std::exchange(m_opened, {}); }

public Q_SLOTS:
    void open(QUrl const& url);

private:
    QStringList m_opened;
};

} // namespace qv::cloud::client
