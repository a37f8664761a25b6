#pragma once

#include "client/deployment/aria2w/DownloadResult.h"

namespace qv::cloud::client {

/// The transfer of one metalink's file, under the contract of `aria2w::DownloadHandle`.
class DownloadHandle
{
public:
    virtual ~DownloadHandle() = default;

    virtual aria2w::DownloadResult start() = 0;
    virtual void stop() = 0;
    virtual void stopAndRemoveArtifact() = 0;
};

} // namespace qv::cloud::client
