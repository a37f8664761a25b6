#pragma once

#include "standins/cloud/Reply.h"
#include "standins/cloud/api/Call.h"

/// The endpoints that describe products.
namespace standins::cloud::endpoints {

Reply productInformation(Call const& call);
Reply resources(Call const& call);
Reply artwork(Call const& call);
Reply ownedProducts(Call const& call);
Reply changelog(Call const& call);
Reply featureToggles(Call const& call);

} // namespace standins::cloud::endpoints
