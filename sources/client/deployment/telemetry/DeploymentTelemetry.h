#pragma once

#include "client/productstate/downloads/ProductDownload.h"
#include "uret/application/tracking/EventContext.h"
#include "uret/application/tracking/Send.h"

#include <memory>
#include <optional>

// The first step in the usage events of one attempt to deploy a product.
namespace qv::cloud::client {

class IEasyPAL;
class InstallerManager;

/// The kind of product as the usage events know it; nothing when the product library cannot tell.
[[nodiscard]] std::optional<tracking::installation::ProductType> trackedProductType(IEasyPAL const& pal,
                                                                                    commons::UPID const& upid);

/// A context with a new installation id. A product of unknown type counts as content.
[[nodiscard]] std::shared_ptr<EventContext>
createInstallationContext(IEasyPAL const& pal, commons::UPID const& upid, ProductDownload::eType type,
                          tracking::installation::InstallationTrigger trigger,
                          tracking::installation::InstallationSource source);

/// `isBatch` says that the user asked for several products at once.
void trackInstallationAttempt(IEasyPAL const& pal, InstallerManager const& installerManager,
                              tracking::Sender<tracking::installation::InstallationAttemptEvent> const& send,
                              EventContext const& context, commons::VersionNumber const& version, bool isBatch);

} // namespace qv::cloud::client
