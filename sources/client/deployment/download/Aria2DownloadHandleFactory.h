#pragma once

#include "client/deployment/download/IDownloadHandleFactory.h"

namespace qv::cloud::client {

/// Makes downloads that aria2c carries out. Safe to call from any thread.
class Aria2DownloadHandleFactory final : public IDownloadHandleFactory
{
public:
    [[nodiscard]] std::unique_ptr<Download> create(HalvexApi& api, IEasyPAL& pal, commons::DownloadID const& id,
                                                   DownloadLocationProvider location,
                                                   boost::filesystem::path const& temporaryFolder,
                                                   QString const& proxy) const override;
};

} // namespace qv::cloud::client
