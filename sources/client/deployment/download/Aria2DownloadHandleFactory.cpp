/*
 * Builds a `Download` that runs through aria2c by pairing `Aria2wDownload` with
 * `Aria2wDownloadHandle::makeUnique` as its source of handles.
 */
#include "client/deployment/download/Aria2DownloadHandleFactory.h"

#include "client/deployment/download/Aria2wDownload.h"
#include "client/deployment/download/Aria2wDownloadHandle.h"

namespace qv::cloud::client {

std::unique_ptr<Download> Aria2DownloadHandleFactory::create(HalvexApi& api, IEasyPAL& pal,
                                                             commons::DownloadID const& id,
                                                             DownloadLocationProvider location,
                                                             boost::filesystem::path const& temporaryFolder,
                                                             QString const& proxy) const
{
    // The null context means that this download records no start time or pause and sends no ended
    // event when it is cancelled.
    return std::make_unique<Aria2wDownload>(api, pal, id, std::move(location), temporaryFolder, proxy, nullptr,
                                            Aria2wDownloadHandle::makeUnique);
}

} // namespace qv::cloud::client
