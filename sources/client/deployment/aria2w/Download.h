#pragma once

#include "client/deployment/aria2w/DownloadHandle.h"
#include "client/deployment/aria2w/RunDescription.h"

namespace qv::aria2w {

/// Describes a download before it starts.
class Download
{
public:
    /// `uri` is an address or the path of a metalink file.
    explicit Download(std::string uri);

    void set_download_directory(boost::filesystem::path directory);
    void set_proxy(std::string proxy);
    void set_error_callback(ErrorCallback callback);
    void set_success_callback(SuccessCallback callback);
    void set_stopped_callback(StoppedCallback callback);
    void set_progress_callback(ProgressCallback callback);

    /// The handle has its own copy of the description.
    [[nodiscard]] DownloadHandle make_handle() const;

private:
    RunDescription m_description;
};

} // namespace qv::aria2w
