/*
 * Wraps an `aria2w::DownloadHandle` by value behind the virtual interface that `Aria2wDownload`
 * works with; `makeUnique` has the signature of its `HandleFactory`.
 */
#pragma once

#include "client/deployment/aria2w/DownloadHandle.h"
#include "client/deployment/aria2w/RunDescription.h"
#include "client/deployment/download/DownloadHandle.h"

#include <memory>

namespace qv::cloud::client {

/// A transfer by aria2c.
class Aria2wDownloadHandle final : public DownloadHandle
{
public:
    [[nodiscard]] static std::unique_ptr<DownloadHandle>
    makeUnique(std::string const& metalinkPath, boost::filesystem::path const& downloadFolder, std::string const& proxy,
               aria2w::SuccessCallback onSuccess, aria2w::ErrorCallback onError, aria2w::StoppedCallback onStopped,
               aria2w::ProgressCallback onProgress);

    // Public because `makeUnique` builds the object through `std::make_unique`, which cannot reach
    // a private constructor.
    explicit Aria2wDownloadHandle(aria2w::DownloadHandle handle);

    aria2w::DownloadResult start() override;
    void stop() override;
    void stopAndRemoveArtifact() override;

private:
    aria2w::DownloadHandle m_handle;
};

} // namespace qv::cloud::client
