#pragma once

#include <QObject>

namespace qv::cloud::client {

class DownloadListModel;
class UsageLogModel;
class UsageLogViewModel;

/// Feeds the usage counters from the window's reports and from the list of updates.
class UsageLogModelConnector final : public QObject
{
public:
    UsageLogModelConnector(UsageLogModel const& model, UsageLogViewModel const& viewModel,
                           DownloadListModel const& updates);
};

} // namespace qv::cloud::client
