#pragma once

#include "standins/cloud/Reply.h"
#include "standins/cloud/api/Call.h"

/// The road from an offer to its file: the metadata, the metalink and the package.
namespace standins::cloud::endpoints {

Reply fullProducts(Call const& call);
Reply updates(Call const& call);
Reply players(Call const& call);

Reply allFullProducts(Call const& call);
Reply allUpdates(Call const& call);

Reply metalink(Call const& call);
Reply packageFile(Call const& call);

} // namespace standins::cloud::endpoints
