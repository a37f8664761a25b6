/*
 * Adapts the aria2w library's handle to the `DownloadHandle` interface. `makeUnique` gathers the
 * metalink, folder, proxy and callbacks in an `aria2w::Download` and turns it into a handle, to
 * which the other methods simply forward.
 */
#include "client/deployment/download/Aria2wDownloadHandle.h"

#include "client/deployment/aria2w/Download.h"

namespace qv::cloud::client {

std::unique_ptr<DownloadHandle>
Aria2wDownloadHandle::makeUnique(std::string const& metalinkPath, boost::filesystem::path const& downloadFolder,
                                 std::string const& proxy, aria2w::SuccessCallback onSuccess,
                                 aria2w::ErrorCallback onError, aria2w::StoppedCallback onStopped,
                                 aria2w::ProgressCallback onProgress)
{
    aria2w::Download download(metalinkPath);
    download.set_download_directory(downloadFolder);
    download.set_proxy(proxy);
    download.set_success_callback(std::move(onSuccess));
    download.set_error_callback(std::move(onError));
    download.set_stopped_callback(std::move(onStopped));
    download.set_progress_callback(std::move(onProgress));
    // Comes last, once the folder, proxy and all four callbacks are set, so that the handle is
    // made from the complete description.
    return std::make_unique<Aria2wDownloadHandle>(download.make_handle());
}

Aria2wDownloadHandle::Aria2wDownloadHandle(aria2w::DownloadHandle handle)
    : m_handle(std::move(handle))
{
}

aria2w::DownloadResult Aria2wDownloadHandle::start()
{
    return m_handle.start();
}

void Aria2wDownloadHandle::stop()
{
    m_handle.stop();
}

void Aria2wDownloadHandle::stopAndRemoveArtifact()
{
    m_handle.stop_and_remove_artifact();
}

} // namespace qv::cloud::client
