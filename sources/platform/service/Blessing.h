#pragma once

#include "platform/service/Service.h"

#include <boost/filesystem/path.hpp>

/// Declares the two property lists that a service's executable carries for its blessing.
#define QV_EMBED_SERVICE_PROPERTY_LISTS(information, job)                                                              \
    [[gnu::section("__info_plist"), gnu::used, gnu::retain]] static char const embeddedInformation[] = information;    \
    [[gnu::section("__launchd_plist"), gnu::used, gnu::retain]] static char const embeddedJob[] = job

namespace qv::platform {

/// Whether the user allows a service to be installed. Nobody is asked: the answer is yes unless the file below exists.
[[nodiscard]] bool authorizeBlessing();

/// The root's "/etc/refuse-authorization".
[[nodiscard]] boost::filesystem::path authorizationRefusalFile();

/// Copies the service from the application bundle's "Contents/Library/LaunchServices" into the root, writes its job
/// file with the calling program as its one client, and stops an earlier copy that still runs. False, among other
/// things, for an executable whose embedded property lists do not name this service.
[[nodiscard]] bool blessService(Service const& service);

} // namespace qv::platform
