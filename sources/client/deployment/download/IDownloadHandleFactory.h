/*
 * Lets callers obtain a ready but unstarted `Download` without knowing which class carries it out.
 */
#pragma once

#include "client/deployment/download/Download.h"

#include <boost/filesystem/path.hpp>

#include <memory>

namespace qv::cloud::client {

class HalvexApi;
class IEasyPAL;

/// Makes downloads that belong to no deployment and bypass the scheduler.
class IDownloadHandleFactory
{
public:
    // Virtual, so that a factory can be destroyed through this interface.
    virtual ~IDownloadHandleFactory() = default;

    // The caller owns the result and must call `start` on it, which blocks.
    [[nodiscard]] virtual std::unique_ptr<Download> create(HalvexApi& api, IEasyPAL& pal, commons::DownloadID const& id,
                                                           DownloadLocationProvider location,
                                                           boost::filesystem::path const& temporaryFolder,
                                                           QString const& proxy) const = 0;
};

} // namespace qv::cloud::client
