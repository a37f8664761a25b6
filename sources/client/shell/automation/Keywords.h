#pragma once

#include <QObject>

namespace qv::cloud::client {

class LogInViewModel;

/// Signs in and out for a test runner, the way the form does. Lives on the GUI thread.
class Keywords final : public QObject
{
    Q_OBJECT

public:
    explicit Keywords(LogInViewModel& viewModel);

    void loginUser(QString const& username, QString const& password);

Q_SIGNALS:
    void login(QString const& username, QString const& password);
    void logout();
};

} // namespace qv::cloud::client
