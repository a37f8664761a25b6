#include "client/productstate/downloads/RelevantFullProductDownloads.h"

#include "client/productstate/downloads/ProductDownloadsModel.h"

namespace qv::cloud::client {

RelevantFullProductDownloads relevantFullProductDownloads(ProductDownloadsModel const& model, commons::UPID const& upid)
{
    auto const online = model.fullProductDownload(upid);
    bool const started = online.found() && online.download.state() != ProductDownload::Idle;
    if (!started) {
        if (auto const medium = model.fullProductOnMedium(upid); medium.found()) {
            return {medium, model.updateDownload(upid, medium.download.version()), online};
        }
    }

    ProductDownloadLookup const none{ProductDownloadLookup::NoDownload};
    return {online, none, none};
}

} // namespace qv::cloud::client
