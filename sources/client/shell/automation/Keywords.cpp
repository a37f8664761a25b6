#include "client/shell/automation/Keywords.h"

#include "client/viewmodels/login/LogInViewModel.h"

namespace qv::cloud::client {

Keywords::Keywords(LogInViewModel& viewModel)
{
    connect(this, &Keywords::login, &viewModel, &LogInViewModel::login);
    connect(this, &Keywords::logout, &viewModel, &LogInViewModel::logout);
}

void Keywords::loginUser(QString const& username, QString const& password)
{
    Q_EMIT login(username, password);
}

} // namespace qv::cloud::client

#include "moc_Keywords.cpp"
