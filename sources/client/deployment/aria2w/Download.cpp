/*
 * Gathers a `RunDescription` piece by piece and copies it into the implementation behind a new
 * handle. A setter called after `make_handle` therefore changes only the handles made later.
 */
#include "client/deployment/aria2w/Download.h"

#include "client/deployment/aria2w/DownloadHandleImpl.h"

namespace qv::aria2w {

Download::Download(std::string uri)
    : m_description{.uri = std::move(uri)}
{
}

void Download::set_download_directory(boost::filesystem::path directory)
{
    m_description.downloadDirectory = std::move(directory);
}

void Download::set_proxy(std::string proxy)
{
    m_description.proxy = std::move(proxy);
}

void Download::set_error_callback(ErrorCallback callback)
{
    m_description.onError = std::move(callback);
}

void Download::set_success_callback(SuccessCallback callback)
{
    m_description.onSuccess = std::move(callback);
}

void Download::set_stopped_callback(StoppedCallback callback)
{
    m_description.onStopped = std::move(callback);
}

void Download::set_progress_callback(ProgressCallback callback)
{
    m_description.onProgress = std::move(callback);
}

// Each call gives a separate download with its own lock and state. To stop a download from another
// thread, copy its handle instead of making a second one.
DownloadHandle Download::make_handle() const
{
    return DownloadHandle(std::make_shared<DownloadHandleImpl>(m_description));
}

} // namespace qv::aria2w
